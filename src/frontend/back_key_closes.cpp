#include "frontend/back_key_closes.h"

#include <algorithm>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "frontend/modal_panel.h"

namespace citydrive {

namespace {

/// The open panels of every scene, in the order they opened; a handful at most.
std::vector<BackKeyCloses*>& OpenPanels() {
    static std::vector<BackKeyCloses*> open;
    return open;
}

/// Whether `object` is `root` or lies under it.
bool IsWithin(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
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
    // A dialog above this panel owns the key (the pause over a mission's offer resumes; it does not put the
    // offer away behind it).
    if (const ModalPanel* dialog = ModalPanel::Top(gameObject().scene().engine()))
        if (!IsWithin(gameObject(), dialog->gameObject())) return;
    input.ClaimPress(Key::Escape);
    onBack.Invoke();
}

CITYDRIVE_COMPONENT(BackKeyCloses) {
    type.Field("onBack", &BackKeyCloses::onBack);
}

}  // namespace citydrive
