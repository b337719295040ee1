/*
 * Starts an asynchronous load of a named scene or of the running one and sends both through Begin.
 * Begin shows the loading screen, hides the banner, keeps the operation and starts the routine
 * that follows it on the bar.
 */
#include "frontend/load_restart_level_async.h"

#include <utility>

#include "engine/async_operation.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"
#include "engine/ui/slider.h"
#include "frontend/ad_manager.h"
#include "frontend/scene_load_bar.h"

namespace citydrive {

void LoadRestartLevelAsync::Start() {
    // Makes this loader reachable through the static Instance.
    PublishInstance(Instance);
}

void LoadRestartLevelAsync::LoadLevelsAsync(std::string level) {
    Begin(SceneManager::Current().LoadSceneAsync(level));
}

void LoadRestartLevelAsync::RestartLevel() {
    // The running scene comes back from its own file, which also covers a scene opened by path.
    Begin(SceneManager::Current().ReloadActiveAsync());
}

// The load has already been requested when this runs, so a missing screen or ad facade cannot stop
// it and only its own step is skipped.
void LoadRestartLevelAsync::Begin(std::shared_ptr<AsyncOperation> load) {
    if (loading != nullptr) {
        loading->SetActive(true);
    } else {
        Log::Warningf("LoadRestartLevelAsync on \"{}\": loading is not set; the load runs without its screen",
                      name());
    }
    if (AdManager* facade = AdManager::Facade("LoadRestartLevelAsync")) facade->HideBanner();
    // Must come before StartRoutine, which reads the member; the parameter is empty after the
    // move.
    async = std::move(load);
    StartRoutine(FollowLoadOnBar(async, loadingBar, "LoadRestartLevelAsync"));
}

CITYDRIVE_COMPONENT(LoadRestartLevelAsync) {
    type.Field("loading", &LoadRestartLevelAsync::loading)
        .Field("loadingBar", &LoadRestartLevelAsync::loadingBar)
        .Operation("LoadLevelsAsync", &LoadRestartLevelAsync::LoadLevelsAsync)
        .Operation("RestartLevel", &LoadRestartLevelAsync::RestartLevel);
}

}  // namespace citydrive
