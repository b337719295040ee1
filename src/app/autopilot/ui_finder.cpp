/*
 * Looks up buttons and toggles by the calls their scene wiring makes. Scan stores plain pointers
 * to the controls the scene holds at that moment, and every later search walks those lists, so a
 * control added afterwards stays unknown until the next Scan. The pointers are not owned: Clear
 * has to drop them before the scene's objects go away.
 */
#include "app/autopilot/ui_finder.h"

#include <variant>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace citydrive {

namespace {

// One single call must meet every condition; a method match in one call and an argument match in
// another do not add up. A wiring with only a method accepts that method with whatever argument.
bool Calls(const std::vector<PersistentCall>& calls, const Wiring& wiring) {
    for (const PersistentCall& call : calls) {
        if (call.method != wiring.method) continue;
        if (wiring.text) {
            const auto* text = std::get_if<std::string>(&call.arg);
            if (text == nullptr || *text != *wiring.text) continue;
        }
        if (wiring.object != nullptr) {
            const auto* object = std::get_if<GameObject*>(&call.arg);
            if (object == nullptr || *object != wiring.object) continue;
        }
        return true;
    }
    return false;
}

// Climbs the parent chain starting at the object itself, so `within` counts as inside itself. A
// null `within` sets no limit.
bool Inside(const GameObject& object, const GameObject* within) {
    if (within == nullptr) return true;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == within) return true;
    return false;
}

}  // namespace

void UiFinder::Scan(Scene& scene) {
    buttons_ = scene.FindObjectsOfType<Button>(true);
    toggles_ = scene.FindObjectsOfType<Toggle>(true);
}

void UiFinder::Clear() {
    buttons_.clear();
    toggles_.clear();
}

bool UiFinder::Shown(const GameObject* object) {
    return object != nullptr && !object->destroyed() && object->activeInHierarchy();
}

std::string UiFinder::Describe(const GameObject& object) {
    return object.id().empty() ? "\"" + object.name() + "\"" : "#" + object.id();
}

Button* UiFinder::Find(const Wiring& wiring, const GameObject* within, bool pressable) const {
    for (Button* button : buttons_) {
        // State is tested at search time because controls may be hidden or destroyed after Scan.
        // With several matches, the first in scan order wins.
        if (button->destroyed() || !Shown(&button->gameObject())) continue;
        if (pressable && !button->CanBePressed()) continue;
        if (!Inside(button->gameObject(), within)) continue;
        if (Calls(button->onClick.persistent, wiring)) return button;
    }
    return nullptr;
}

Button* UiFinder::FindButton(const Wiring& wiring, const GameObject* within) const {
    return Find(wiring, within, true);
}

Button* UiFinder::FindShownButton(const Wiring& wiring, const GameObject* within) const {
    return Find(wiring, within, false);
}

Toggle* UiFinder::FindToggle(const Wiring& wiring, const GameObject* within) const {
    for (Toggle* toggle : toggles_) {
        if (toggle->destroyed() || !Shown(&toggle->gameObject())) continue;
        if (!Inside(toggle->gameObject(), within)) continue;
        if (Calls(toggle->onValueChanged.persistent, wiring)) return toggle;
    }
    return nullptr;
}

}  // namespace citydrive
