/*
 * Derives the top-down projection from a camera and maps world points by shifting, turning and
 * scaling them, in that order.
 */
#include "app/world_view.h"

#include <algorithm>
#include <cmath>

#include "engine/models/camera.h"

namespace citydrive {

WorldView WorldView::Of(const Camera& camera, float canvasHeight, Vec2 screenCenter) {
    WorldView v;
    const Vec3 p = camera.transform().position();
    v.center = {p.x, p.z};
    // A viewHeight of 60 on a 720 high canvas gives 12; the floor of 1 prevents division by zero.
    v.pixelsPerUnit = canvasHeight / std::max(1.0f, camera.viewHeight);
    v.yawDegrees = camera.rotateWithTarget ? YawOf(camera.transform().rotation()) : 0.0f;
    v.screenCenter = screenCenter;
    return v;
}

Vec2 WorldView::Direction(float dx, float dz) const {
    if (yawDegrees == 0.0f) return {dx, dz};
    const float a = glm::radians(yawDegrees);
    const float c = std::cos(a), s = std::sin(a);
    // At yaw 90 the heading (1, 0) becomes (0, 1), where +z points without a turn.
    return {dx * c - dz * s, dx * s + dz * c};
}

Vec2 WorldView::ToCanvas(const Vec3& world) const {
    return screenCenter + Direction(world.x - center.x, world.z - center.y) * pixelsPerUnit;
}

}  // namespace citydrive
