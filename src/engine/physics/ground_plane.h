#pragma once
// The one place where the world's ground plane meets Box2D's plane.
//
//   world x  <->  Box2D x
//   world z  <->  Box2D y
//   yaw about +y (degrees; positive turns +z toward +x)  <->  Box2D angle = -yaw in radians
//
// With that sign a body's local +y in Box2D is the object's local +z (forward) in the world: Box2D rotates
// local (x, y) by angle a to (x cos a - y sin a, x sin a + y cos a), which for a = -yaw is exactly the
// world's rotation of local (x, z) about +y. Height (y) stays on the transform.
#include <box2d/b2_math.h>

#include <glm/gtc/constants.hpp>

#include "engine/math.h"

namespace citydrive::ground {

inline b2Vec2 ToPlane(const Vec3& world) {
    return {world.x, world.z};
}
inline Vec3 FromPlane(const b2Vec2& plane, float height = 0.0f) {
    return {plane.x, height, plane.y};
}

inline float AngleFromYaw(float yawDegrees) {
    return -glm::radians(yawDegrees);
}
inline float YawFromAngle(float angle) {
    return -glm::degrees(angle);
}
inline float AngleOf(const Quat& rotation) {
    return AngleFromYaw(YawOf(rotation));
}

/// Box2D angular velocity (rad/s, counter-clockwise in its plane) as a turn rate about +y (rad/s).
inline float YawRateFromAngular(float omega) {
    return -omega;
}
inline float AngularFromYawRate(float yawRate) {
    return -yawRate;
}

/// Box2D torque for a torque about world +y (positive turns +z toward +x).
inline float TorqueFromYawTorque(float yawTorque) {
    return -yawTorque;
}

}  // namespace citydrive::ground
