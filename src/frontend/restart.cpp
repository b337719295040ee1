#include "frontend/restart.h"

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"

namespace citydrive {

void Restart::RestartLevel() {
    SceneManager& scenes = SceneManager::Current();
    const int index = scenes.activeBuildIndex();
    if (index >= 0) {
        scenes.LoadScene(index);
        return;
    }
    // A scene outside the build list (opened by path) has no index to load by: its own file serves.
    Log::Infof("Restart: \"{}\" is not in the build list; reloading it from its file",
               scenes.activeSceneName());
    scenes.ReloadActive();
}

CITYDRIVE_COMPONENT(Restart) {
    type.Operation("RestartLevel", &Restart::RestartLevel);
}

}  // namespace citydrive
