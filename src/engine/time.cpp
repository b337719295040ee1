/*
 * Forwards the static calls to the current engine's clock and keeps the rules for holds and scale.
 * The holders and the set scale are stored apart, so neither overwrites the other.
 */
#include "engine/time.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace citydrive {

// Without an engine, calls share one fallback clock; a scale or hold set there does not carry over
// to an engine made later.
static Time& Clock() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->time();
    static Time fallback;
    return fallback;
}

float Time::deltaTime() {
    return Clock().delta();
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDelta();
}
float Time::fixedDeltaTime() {
    return Clock().fixedDelta();
}
float Time::time() {
    return Clock().elapsed();
}
float Time::unscaledTime() {
    return Clock().unscaledElapsed();
}
float Time::timeScale() {
    return Clock().scale();
}
int Time::frameCount() {
    return Clock().frames();
}

void Time::SetTimeScale(float scale) {
    Clock().SetScale(scale);
}

void Time::HoldTime(const void* holder) {
    Clock().Hold(holder);
}

void Time::ReleaseTime(const void* holder) {
    Clock().Release(holder);
}

void Time::Hold(const void* holder) {
    // A holder is listed once, not counted, so one Release undoes any number of its Holds.
    if (std::find(holders_.begin(), holders_.end(), holder) == holders_.end()) holders_.push_back(holder);
}

void Time::Release(const void* holder) {
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
}

void Time::SetScale(float scale) {
    // Written as a negation so that NaN, for which >= is false, is refused too.
    if (!(scale >= 0.0f)) {
        Log::Warning("Time scale must be zero or positive; keeping the current one");
        return;
    }
    timeScale_ = std::min(scale, 100.0f);
}

}  // namespace citydrive
