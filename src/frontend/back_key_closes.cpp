/*
 * Keeps one shared list of enabled panels in opening order, so that a press of the back key goes
 * to the last one alone.
 */
#include "frontend/back_key_closes.h"

#include <algorithm>
#include <vector>

#include "engine/input.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {

/// The open panels of every scene, in the order they opened; a handful at most.
std::vector<BackKeyCloses*>& OpenPanels() {
    static std::vector<BackKeyCloses*> open;
    return open;
}

}  // namespace

// The list holds raw pointers, so a destroyed panel must leave it.
BackKeyCloses::~BackKeyCloses() {
    OnDisable();
}

void BackKeyCloses::OnEnable() {
    auto& open = OpenPanels();
    // Removing any earlier entry prevents duplicates and moves a reopened panel to the end.
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    open.push_back(this);
}

void BackKeyCloses::OnDisable() {
    auto& open = OpenPanels();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void BackKeyCloses::Update() {
    Input& input = Input::Current();
    if (!input.GetKeyDown(Key::Escape) || input.PressClaimed(Key::Escape)) return;
    const auto& open = OpenPanels();
    if (open.empty() || open.back() != this) return;
    // Claimed before the listeners run: if they disable this panel, the next one becomes last and
    // could otherwise react to the same press.
    input.ClaimPress(Key::Escape);
    onBack.Invoke();
}

CITYDRIVE_COMPONENT(BackKeyCloses) {
    type.Field("onBack", &BackKeyCloses::onBack);
}

}  // namespace citydrive
