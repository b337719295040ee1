/*
 * Converts between quaternions, Euler degrees, headings and direction vectors. EulerDegrees and
 * ToEulerDegrees must keep the same turn order, since the second solves the matrix of the first
 * one's product. The functions share no state.
 */
#include "engine/math.h"

#include <cmath>

namespace citydrive {

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3{1, 0, 0});
    const Quat qy = glm::angleAxis(r.y, Vec3{0, 1, 0});
    const Quat qz = glm::angleAxis(r.z, Vec3{0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    // A tiny negative remainder plus 360 rounds to exactly 360 in float; this turns it into 0.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of qy * qx * qz: read x from the rotated forward's height, y and z from the remaining axes.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = -m[2][1];
    float x, y, z;
    // Near x = ±90 the y and z turns share one axis, so z becomes 0 and y takes both: (90, 30, 10)
    // comes back as (90, 20, 0).
    if (std::fabs(sinX) > 0.9999f) {
        x = std::copysign(glm::half_pi<float>(), sinX);
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    } else {
        x = std::asin(sinX);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat YawDegrees(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

float YawOf(const Quat& rotation) {
    const Vec3 f = rotation * kForward;
    return glm::degrees(std::atan2(f.x, f.z));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    if (glm::length(forward) < 1e-6f) return Quat{1, 0, 0, 0};
    const Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    // With `forward` parallel to `up`, +z replaces `up`: looking straight up gives right -x and up
    // +z.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3{0, 0, 1}, f);
    if (glm::length(r) < 1e-6f) r = Vec3{1, 0, 0};
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace citydrive
