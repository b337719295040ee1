/*
 * Reads the back key each frame to flip the exit window, and lets scene controls show, hide or
 * flip objects and quit through the operations registered by name. A press passes a claim check, a
 * null check and a pause menu check before it moves the window. The object operations share one
 * null test, so a control without a target only logs a warning.
 */
#include "frontend/exit.h"

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "frontend/pause_menu.h"
#include "platform/application.h"

namespace citydrive {

namespace {

bool Present(GameObject* target, const char* operation) {
    if (target == nullptr) Log::Warningf("exit.{}: no target object; nothing changes", operation);
    return target != nullptr;
}

}  // namespace

void exit::Start() {
    if (exitMenu != nullptr) exitMenu->SetActive(false);
}

void exit::Update() {
    Input& input = Input::Current();
    if (!input.GetKeyDown(Key::Escape) || input.PressClaimed(Key::Escape)) return;
    if (exitMenu == nullptr) {
        Log::Warningf("exit on \"{}\": exitMenu is not set; the back key opens nothing", name());
        return;
    }
    // Applies to opening only: an active window skips the scene search and is closed below.
    if (!exitMenu->activeSelf() && gameObject().scene().FindObjectOfType<PauseMenu>() != nullptr) return;
    exitMenu->SetActive(!exitMenu->activeSelf());
    // PauseMenu::Update tests this claim on key release; without it, closing the window would also
    // pause or resume.
    input.ClaimPress(Key::Escape);
}

void exit::SetTrue(GameObject* target) {
    if (Present(target, "SetTrue")) target->SetActive(true);
}

void exit::SetFalse(GameObject* target) {
    if (Present(target, "SetFalse")) target->SetActive(false);
}

void exit::ToggleObject(GameObject* target) {
    if (Present(target, "ToggleObject")) target->SetActive(!target->activeSelf());
}

void exit::ExitGame() {
    Engine::Current().services().application().Quit();
}

CITYDRIVE_COMPONENT(exit) {
    type.Field("exitMenu", &exit::exitMenu)
        .Operation("SetTrue", &exit::SetTrue)
        .Operation("SetFalse", &exit::SetFalse)
        .Operation("ToggleObject", &exit::ToggleObject)
        .Operation("ExitGame", &exit::ExitGame);
}

}  // namespace citydrive
