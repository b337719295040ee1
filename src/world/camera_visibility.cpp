/*
 * Tests a circle around the renderer against the camera's view rectangle on the x-z plane; height
 * plays no part.
 */
#include "world/camera_visibility.h"

#include <cmath>

#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

bool IsVisibleToCamera(const Renderer& renderer) {
    if (!renderer.isActiveAndEnabled()) return false;
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return false;
    const Vec3 scale = renderer.transform().lossyScale();
    // A mirrored object has a negative scale, so the absolute value keeps the extent positive.
    const float halfX = 0.5f * renderer.size.x * std::fabs(scale.x);
    const float halfZ = 0.5f * renderer.size.y * std::fabs(scale.z);
    // Half the footprint's diagonal: a 6 by 8 footprint gives 5.
    const float radius = std::sqrt(halfX * halfX + halfZ * halfZ);

    const Transform& view = camera->transform();
    const Vec3 offset = renderer.transform().position() - view.position();
    const float yaw = YawOf(view.rotation());
    // Undoing the camera's yaw lets the rectangle be tested along its own axes.
    const Vec3 local = glm::inverse(YawDegrees(yaw)) * offset;
    const float halfHeight = 0.5f * camera->viewHeight;
    const float halfWidth = halfHeight * RectTransform::kCanvasWidth / RectTransform::kCanvasHeight;
    return std::fabs(local.x) <= halfWidth + radius && std::fabs(local.z) <= halfHeight + radius;
}

}  // namespace citydrive
