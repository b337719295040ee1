/*
 * Turns a door a limited angle per frame towards a fixed local yaw and lands exactly on it.
 */
#include "missions/passenger_door.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/transform.h"

namespace citydrive {

namespace {

/// `from` turned towards `to` by at most `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding above 1 from giving acos a NaN.
    const float dot = std::min(std::abs(glm::dot(from, to)), 1.0f);
    const float angle = glm::degrees(2.0f * std::acos(dot));
    if (angle <= maxDegrees || angle <= 0.0f) return to;
    // With 45 degrees left and a step of 5, the fraction is 1/9.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void PassengerDoor::Swing(Transform* door, bool open) {
    if (door == nullptr) return;
    const float yaw = open ? kOpenYaw : 0.0f;
    const float speed = open ? kOpenSpeed : kCloseSpeed;
    door->SetLocalRotation(RotateTowards(door->localRotation(), YawDegrees(yaw), speed * Time::deltaTime()));
}

void PassengerDoor::Shut(Transform* door) {
    if (door != nullptr) door->SetLocalRotation(Quat{1, 0, 0, 0});
}

}  // namespace citydrive
