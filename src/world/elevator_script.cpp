/*
 * Drives a platform around a loop of points. Each Update blends currentSpeed toward
 * `acceleration`, moves, counts down the wait when nearly stopped, and then picks the speed goal
 * for the next frame. Start chooses the first target, and NextTarget advances it and resets the
 * wait.
 */
#include "world/elevator_script.h"

#include <algorithm>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void ElevatorScript::Start() {
    delay = delayOnPoint;
    if (elevatorPoints.empty()) {
        Log::Warningf("ElevatorScript on \"{}\": elevatorPoints is empty; the platform stays where it is",
                      name());
        return;
    }
    if (!InRange(elevatorPoints, index)) index = 0;
    currentTarget = elevatorPoints[static_cast<size_t>(index)];
}

void ElevatorScript::Update() {
    if (currentTarget == nullptr) return;
    const float dt = Time::deltaTime();
    // With a goal of 2 and a share of 0.01, the speed goes from 0 to 0.02, then 0.0398. The clamp
    // keeps the blend from overshooting the goal.
    currentSpeed += (acceleration - currentSpeed) * std::clamp(smoothTime, 0.0f, 1.0f);

    const Vec3 here = transform().position();
    const Vec3 goal = currentTarget->position();
    const float distance = glm::length(goal - here);
    const float step = currentSpeed * dt;
    // Landing exactly on the point prevents overshoot, and a zero distance never reaches the
    // division below.
    if (distance <= step || distance == 0.0f) {
        transform().SetPosition(goal);
    } else if (step > 0.0f) {
        transform().SetPosition(here + (goal - here) / distance * step);
    }

    // Low speed alone runs the countdown, wherever the platform is.
    if (currentSpeed < 0.01f) {
        Log::Info("Sup");
        delay -= dt;
        if (delay <= 0.0f) NextTarget();
    }
    acceleration = distance < 0.5f ? 0.0f : speed;
}

void ElevatorScript::NextTarget() {
    if (elevatorPoints.empty()) return;
    // Wraps to the first point: with three points, 2 is followed by 0.
    index = index + 1 >= static_cast<int32_t>(elevatorPoints.size()) ? 0 : index + 1;
    delay = delayOnPoint;
    currentTarget = elevatorPoints[static_cast<size_t>(index)];
    acceleration = speed;
}

CITYDRIVE_COMPONENT(ElevatorScript) {
    type.Field("speed", &ElevatorScript::speed)
        .Field("smoothTime", &ElevatorScript::smoothTime)
        .Field("delayOnPoint", &ElevatorScript::delayOnPoint)
        .Field("elevatorPoints", &ElevatorScript::elevatorPoints)
        .Field("currentTarget", &ElevatorScript::currentTarget)
        .Field("index", &ElevatorScript::index)
        .Operation("NextTarget", &ElevatorScript::NextTarget);
}

}  // namespace citydrive
