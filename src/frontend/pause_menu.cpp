#include "frontend/pause_menu.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "frontend/ad_manager.h"

namespace citydrive {

namespace {

void SetActiveIfSet(GameObject* object, bool active, const char* field, const Component& owner) {
    if (object == nullptr) {
        Log::Warningf("PauseMenu on \"{}\": {} is not set", owner.name(), field);
        return;
    }
    object->SetActive(active);
}

}  // namespace

void PauseMenu::OnDestroy() {
    // A pause must never outlive its menu: the next scene would start stopped.
    gameObject().scene().engine().time().Release(this);
}

void PauseMenu::Start() {
    Time::SetTimeScale(1.0f);
    isPaused = false;
}

void PauseMenu::Update() {
    // The back key acts when it is let go, so the press that opened the pause cannot also close it; a press
    // that closed the exit window (taken on its key-down) is done.
    const Input& input = Input::Current();
    if (!input.GetKeyUp(Key::Escape) || input.PressClaimed(Key::Escape)) return;
    if (!isPaused) {
        PauseGame();
        if (AdManager* facade = AdManager::Facade("PauseMenu")) facade->HideBanner();
    } else {
        UnpauseGame();
        if (AdManager* facade = AdManager::Facade("PauseMenu")) facade->ShowBanner();
    }
}

void PauseMenu::PauseGame() {
    if (!isPaused) audioPausedFound_ = Engine::Current().audio().paused;  // a second pause finds the first
    isPaused = true;
    SetActiveIfSet(PauseScreen, true, "PauseScreen", *this);
    SetActiveIfSet(panelsUI, false, "panelsUI", *this);
    gameObject().scene().engine().time().Hold(this);
}

void PauseMenu::UnpauseGame() {
    if (isPaused) {
        gameObject().scene().engine().time().Release(this);
        Engine::Current().audio().paused = audioPausedFound_;
    }
    isPaused = false;
    SetActiveIfSet(PauseScreen, false, "PauseScreen", *this);
    SetActiveIfSet(panelsUI, true, "panelsUI", *this);
}

CITYDRIVE_COMPONENT(PauseMenu) {
    type.Field("PauseScreen", &PauseMenu::PauseScreen)
        .Field("panelsUI", &PauseMenu::panelsUI)
        .Field("isPaused", &PauseMenu::isPaused)
        .Operation("PauseGame", &PauseMenu::PauseGame)
        .Operation("UnpauseGame", &PauseMenu::UnpauseGame);
}

}  // namespace citydrive
