#pragma once
// Small helpers for steering in the ground plane (x/z; a positive heading turns +z toward +x).
#include <cmath>

#include "engine/math.h"

namespace citydrive::kit {

/// The vector without its height.
inline Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

/// Distance in the ground plane.
inline float PlanarDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// Squared distance in the ground plane, for comparing against a squared radius without a root.
inline float PlanarDistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// Heading of a direction, degrees in (-180, 180]; 0 along +z, 90 along +x.
inline float HeadingOf(const Vec3& direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

/// Wraps an angle to (-180, 180].
inline float WrapDegrees(float degrees) {
    float d = std::remainder(degrees, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    return d;
}

/// How far `direction` lies to the right of `forward` (negative: to the left), degrees in (-180, 180].
inline float SignedAngle(const Vec3& forward, const Vec3& direction) {
    // One atan2 of the turn's sine and cosine (up to the lengths) instead of one per heading.
    const float d = glm::degrees(std::atan2(forward.z * direction.x - forward.x * direction.z,
                                            forward.x * direction.x + forward.z * direction.z));
    return d <= -180.0f ? d + 360.0f : d;
}

/// Unit direction in the ground plane of a heading in degrees (0 along +z, 90 along +x).
inline Vec3 DirectionOf(float headingDegrees) {
    const float r = glm::radians(headingDegrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

/// Physics steps between the moves of traffic and pedestrians going without their bodies.
inline constexpr int kSimpleEverySteps = 4;

/// Which of those steps one starting at `where` moves on (0 .. kSimpleEverySteps-1), so they spread over the
/// steps and a run repeats exactly; defined for any position.
inline int SimpleBeat(const Vec3& where) {
    const float h = std::fabs(where.x * 7.0f + where.z * 13.0f);
    return std::isfinite(h) ? static_cast<int>(std::fmod(h, static_cast<float>(kSimpleEverySteps))) : 0;
}

/// `current` moved toward `target` by at most `maxDelta`.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace citydrive::kit
