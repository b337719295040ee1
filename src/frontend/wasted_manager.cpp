/*
 * Freezes the game behind the wasted screen and releases it again. The audio pause and the time
 * scale are engine-wide, so ShowWastedPanel changes them together with the panel, and both Start
 * and RestartLevel put all three back.
 */
#include "frontend/wasted_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "frontend/ad_manager.h"
#include "frontend/load_restart_level_async.h"

namespace citydrive {

namespace {

void SetAudioPaused(bool paused) {
    Engine::Current().audio().paused = paused;
}

}  // namespace

void WastedManager::Start() {
    PublishInstance(Instance);
    // The scene before this one may have ended while paused, and these settings would otherwise
    // carry over.
    SetAudioPaused(false);
    Time::SetTimeScale(1.0f);
    if (wastedPanel != nullptr) {
        wastedPanel->SetActive(false);
    } else {
        Log::Warning("wastedPanel not assigned in the Inspector!");
    }
}

void WastedManager::ShowWastedPanel() {
    if (AdManager* facade = AdManager::Facade("WastedManager")) facade->HideBanner();
    if (wastedPanel != nullptr) wastedPanel->SetActive(true);
    SetAudioPaused(true);
    Time::SetTimeScale(0.0f);
}

void WastedManager::RestartLevel() {
    // Without a loader the code below still runs, so the player is not left in a frozen scene.
    if (LoadRestartLevelAsync::Instance != nullptr) {
        LoadRestartLevelAsync::Instance->RestartLevel();
    } else {
        Log::Warning("WastedManager: the scene has no LoadRestartLevelAsync; the scene is not restarted");
    }
    if (wastedPanel != nullptr) wastedPanel->SetActive(false);
    SetAudioPaused(false);
    Time::SetTimeScale(1.0f);
}

CITYDRIVE_COMPONENT(WastedManager) {
    type.Field("wastedPanel", &WastedManager::wastedPanel)
        .Operation("ShowWastedPanel", &WastedManager::ShowWastedPanel)
        .Operation("RestartLevel", &WastedManager::RestartLevel);
}

}  // namespace citydrive
