#pragma once
#include "engine/math.h"

namespace citydrive {

class Camera;

/// The top-down projection of the world onto the canvas: the ground plane (x, z) seen from above, centred
/// on a point, `pixelsPerUnit` canvas units per world unit, turned by `yawDegrees` so that heading points up.
struct WorldView {
    Vec2 center{0, 0};            ///< world x, z at the middle of the view
    float pixelsPerUnit = 12.0f;  ///< canvas units per world unit
    float yawDegrees = 0.0f;      ///< heading shown pointing up, degrees
    Vec2 screenCenter{640, 360};  ///< canvas point of `center`

    /// The view of a camera: its position, its `viewHeight` spanning `canvasHeight`, its heading when it
    /// turns with its target.
    static WorldView Of(const Camera& camera, float canvasHeight, Vec2 screenCenter);

    Vec2 ToCanvas(const Vec3& world) const;
    /// A world direction (x, z) on the canvas, unscaled.
    Vec2 Direction(float dx, float dz) const;
};

}  // namespace citydrive
