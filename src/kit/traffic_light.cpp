/*
 * Derives each approach's signal from the clock alone and decides from it whether a car may drive
 * in. The cycle is cut into equal slots, one per phase, each running green, amber, then red for
 * clearance. MayEnter() combines that signal with the cars the Junction base has recorded inside,
 * and records the car itself when it answers Entered.
 */
#include "kit/traffic_light.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"

namespace citydrive {

namespace {
constexpr float kAmberBrake = 3.0f;  // deceleration a car at amber would need to stop, m/s^2
}

float TrafficLight::cycleLength() const {
    // Negative times count as 0. With 10 s green, 3 s amber, 2 s clearance and two phases, a slot
    // is 15 s and the cycle 30 s.
    const float slot = std::max(0.0f, greenTime) + std::max(0.0f, amberTime) + std::max(0.0f, clearanceTime);
    return slot * static_cast<float>(std::max<int32_t>(phaseCount, 1));
}

SignalState TrafficLight::StateAt(int32_t phase, float time) const {
    const float cycle = cycleLength();
    if (phase < 0 || phase >= phaseCount || !(cycle > 0.0f) || !std::isfinite(time + offset))
        return SignalState::Red;
    float local = std::fmod(time + offset, cycle);
    // fmod keeps the sign of its input, so a negative time is shifted into the cycle.
    if (local < 0.0f) local += cycle;
    const float slot = cycle / static_cast<float>(phaseCount);
    // In that cycle, second 20 falls in slot 1, 5 s into it: phase 1 is green and phase 0 red. The
    // min guards against rounding at the very end.
    const auto active = std::min(static_cast<int32_t>(local / slot), phaseCount - 1);
    if (active != phase) return SignalState::Red;
    const float into = local - slot * static_cast<float>(active);
    if (into < std::max(0.0f, greenTime)) return SignalState::Green;
    if (into < std::max(0.0f, greenTime) + std::max(0.0f, amberTime)) return SignalState::Amber;
    return SignalState::Red;
}

SignalState TrafficLight::State(int32_t phase) const {
    return StateAt(phase, Time::time());
}

JunctionAnswer TrafficLight::MayEnter(const AiDriving& car, int32_t phase, float distance, float speed) {
    const SignalState state = State(phase);
    if (state == SignalState::Red) return JunctionAnswer::Wait;
    // At amber a car that could not stop comfortably before the line drives on.
    const float v = std::max(0.0f, speed);
    // Stopping distance plus a metre: at 12 m/s, 144 / 6 + 1 = 25 m.
    const float near = v * v / (2.0f * kAmberBrake) + 1.0f;
    // One waiting at its line to turn left goes at amber, when the oncoming traffic stops.
    const bool turnsAtTheLine = car.turningLeft() && distance <= commitDistance;
    if (state == SignalState::Amber && !(distance <= near) && !turnsAtTheLine) return JunctionAnswer::Wait;
    // Holds at green as well, so a car still inside from the previous phase keeps the next one
    // waiting.
    if (CrossTrafficInside(car, phase) || OncomingTurnInside(car, phase)) return JunctionAnswer::Wait;
    // A car too close to stop takes its place already here, even beyond commitDistance; farther
    // off, Go reserves nothing.
    return distance <= std::max(commitDistance, near) ? Enter(car, phase) : JunctionAnswer::Go;
}

CITYDRIVE_COMPONENT(TrafficLight) {
    using L = TrafficLight;
    type.Base<Junction>()
        .Field("greenTime", &L::greenTime)
        .Field("amberTime", &L::amberTime)
        .Field("clearanceTime", &L::clearanceTime)
        .Field("phaseCount", &L::phaseCount)
        .Field("offset", &L::offset)
        .Field("commitDistance", &L::commitDistance);
}

}  // namespace citydrive
