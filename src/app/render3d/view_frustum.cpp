#include "app/render3d/view_frustum.h"

#include <cmath>

namespace citydrive {

ViewFrustum::ViewFrustum(const glm::mat4& m) : everything_(false) {
    // Each plane is the last row of the matrix plus or minus one of the others (clip space -w..w).
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (glm::vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
}

bool ViewFrustum::Sees(Vec3 low, Vec3 high) const {
    if (everything_) return true;
    for (const glm::vec4& p : planes_) {
        // The box's corner farthest along the plane's normal.
        const Vec3 far{p.x >= 0 ? high.x : low.x, p.y >= 0 ? high.y : low.y, p.z >= 0 ? high.z : low.z};
        if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
}

bool ViewFrustum::Sees(Vec3 centre, float radius) const {
    if (everything_) return true;
    for (const glm::vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace citydrive
