/*
 * Polls key releases every frame and writes the global time scale; an Escape press that something
 * else has claimed is left alone.
 */
#include "frontend/time_slow_down.h"

#include "engine/input.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void timeSlowDown::Update() {
    const Input& input = Input::Current();
    // A scale equal to neither value goes to timeScale1.
    if (input.GetKeyUp(Key::Escape) && !input.PressClaimed(Key::Escape))
        Time::SetTimeScale(Time::timeScale() == timeScale1 ? timeScale2 : timeScale1);
    if (input.GetKeyUp(Key::T)) Time::SetTimeScale(1.0f);
}

CITYDRIVE_COMPONENT(timeSlowDown) {
    type.Field("timeScale1", &timeSlowDown::timeScale1).Field("timeScale2", &timeSlowDown::timeScale2);
}

}  // namespace citydrive
