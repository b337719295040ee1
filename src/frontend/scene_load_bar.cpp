/*
 * Copies a scene load's progress to a slider once a frame, then reports a failure.
 */
#include "frontend/scene_load_bar.h"

#include <utility>

#include "engine/async_operation.h"
#include "engine/log.h"
#include "engine/ui/slider.h"

namespace citydrive {

// `load` is held by value, which keeps the operation alive between frames. A load that is already
// done leaves the bar untouched.
Routine FollowLoadOnBar(std::shared_ptr<AsyncOperation> load, Slider* bar, const char* who) {
    while (!load->isDone()) {
        if (bar != nullptr) bar->SetValue(load->progress());
        co_await NextFrame();
    }
    if (load->failed()) Log::Errorf("{}: the scene \"{}\" could not be loaded", who, load->sceneName());
}

}  // namespace citydrive
