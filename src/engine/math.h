#pragma once
// Vector types and the conventions of the world: y is up, the ground plane is x/z, +z is forward and a
// positive turn about y swings +z toward +x. Euler angles are in degrees and apply z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace citydrive {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// A linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1.0f;  ///< red, default 1
    float g = 1.0f;  ///< green, default 1
    float b = 1.0f;  ///< blue, default 1
    float a = 1.0f;  ///< alpha, default 1

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// The engines' usual yellow (not pure): (1, 0.92, 0.016).
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kRight{1, 0, 0};

/// Rotation from Euler degrees (z, then x, then y).
Quat EulerDegrees(const Vec3& degrees);
/// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEulerDegrees(const Quat& rotation);
/// Rotation about the vertical axis by `degrees`.
Quat YawDegrees(float degrees);
/// Heading of a rotation about the vertical axis, degrees in (-180, 180].
float YawOf(const Quat& rotation);
/// Rotation whose forward is `forward` and whose up is as close to `up` as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

}  // namespace citydrive
