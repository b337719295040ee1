#pragma once
// The six planes of a view-projection (a camera's or the sun's), to leave out what lies wholly outside
// before the driver spends any work on it.
#include <array>

#include "engine/math.h"

namespace citydrive {

class ViewFrustum {
  public:
    /// Everything passes (nothing to cull against yet).
    ViewFrustum() = default;
    explicit ViewFrustum(const glm::mat4& viewProjection);

    /// False only when the box from `low` to `high` lies wholly outside.
    bool Sees(Vec3 low, Vec3 high) const;
    /// False only when the ball lies wholly outside.
    bool Sees(Vec3 centre, float radius) const;

  private:
    std::array<glm::vec4, 6> planes_{};  ///< inside where dot(plane.xyz, p) + plane.w >= 0
    bool everything_ = true;
};

}  // namespace citydrive
