/*
 * Waits out a delay and then starts loading the next scene. The load is followed on the bar by a
 * second routine, so the delay routine ends as soon as loading has begun.
 */
#include "frontend/splash_screen.h"

#include "engine/async_operation.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"
#include "engine/ui/slider.h"
#include "frontend/scene_load_bar.h"

namespace citydrive {

void SplashScreen::Start() {
    StartRoutine(LoadAfterDelay());
}

Routine SplashScreen::LoadAfterDelay() {
    // A zero delay loads at once, in the frame the splash starts.
    if (delay > 0.0f) co_await WaitForSeconds(delay);
    // The field and the following routine share this operation; neither depends on the other to
    // keep it alive.
    async = SceneManager::Current().LoadSceneAsync(NextSceneToLoad);
    StartRoutine(FollowLoadOnBar(async, loadingBar, "SplashScreen"));
}

CITYDRIVE_COMPONENT(SplashScreen) {
    type.Field("NextSceneToLoad", &SplashScreen::NextSceneToLoad)
        .Field("delay", &SplashScreen::delay)
        .Field("loadingBar", &SplashScreen::loadingBar);
}

}  // namespace citydrive
