#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace citydrive {

static Time& Clock() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->time();
    static Time fallback;
    return fallback;
}

float Time::deltaTime() {
    Time& t = Clock();
    return t.inFixedStep_ ? t.fixedDeltaTime_ : t.deltaTime_;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime_;
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime_;
}
float Time::time() {
    return Clock().time_;
}
float Time::unscaledTime() {
    return Clock().unscaledTime_;
}
float Time::timeScale() {
    return Clock().timeScale_;
}
int Time::frameCount() {
    return Clock().frameCount_;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f)) {
        Log::Warning("Time scale must be zero or positive; keeping the current one");
        return;
    }
    Clock().timeScale_ = std::min(scale, 100.0f);
}

}  // namespace citydrive
