/*
 * Turns each building into an upright box with its sine, cosine and footprint radius worked out
 * once, then answers camera queries against that list. Both queries move their points into a box's
 * own frame, where the turned box becomes a plain axis-aligned one. FirstHit drops far boxes with
 * a cheap circle test on the ground before the exact one. Set must run before the queries, since
 * with no boxes nothing is ever hit.
 */
#include "app/render3d/camera_obstacles.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

void CameraObstacles::Set(const std::vector<BuildingPiece>& buildings, uint64_t key) {
    // Key 0 never counts as unchanged, so it rebuilds the list on each call.
    if (key == key_ && key != 0) return;
    key_ = key;
    boxes_.clear();
    boxes_.reserve(buildings.size());
    for (const BuildingPiece& b : buildings) {
        // Written as a negated test so that a NaN size is dropped along with zero and negative
        // ones.
        if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0)) continue;
        const float yaw = glm::radians(b.yawDegrees);
        Box box;
        box.centre = {b.center.x, b.center.z};
        box.half = {b.size.x * 0.5f, b.size.y, b.size.z * 0.5f};
        box.cosYaw = std::cos(yaw);
        box.sinYaw = std::sin(yaw);
        box.reach = std::hypot(box.half.x, box.half.z);
        boxes_.push_back(box);
    }
}

Vec3 CameraObstacles::ToBox(const Box& box, Vec3 p) {
    // A yaw turns the box's x (across) and z (along) axes clockwise seen from above, as PlaceYaw does.
    const float dx = p.x - box.centre.x, dz = p.z - box.centre.y;
    return {dx * box.cosYaw - dz * box.sinYaw, p.y, dx * box.sinYaw + dz * box.cosYaw};
}

float CameraObstacles::FirstHit(Vec3 from, Vec3 to, float margin) const {
    const Vec3 segment = to - from;
    const float length = glm::length(segment);
    if (!(length > 1e-4f)) return 0.0f;
    const Vec2 a{from.x, from.z}, d{segment.x, segment.z};
    const float flat = glm::dot(d, d);
    float nearest = length;
    for (const Box& box : boxes_) {
        // Boxes whose circle the segment passes far from are skipped before the exact test.
        const Vec2 toCentre = box.centre - a;
        // A vertical segment has no ground length; 0 then tests its start point and avoids
        // dividing by zero.
        const float along = flat > 0 ? std::clamp(glm::dot(toCentre, d) / flat, 0.0f, 1.0f) : 0.0f;
        const Vec2 closest = a + d * along - box.centre;
        const float reach = box.reach + margin;
        if (glm::dot(closest, closest) > reach * reach) continue;
        // Turning and shifting keep lengths, so a fraction found in the box's frame also holds
        // along the world segment.
        const Vec3 p = ToBox(box, from), q = ToBox(box, to);
        const Vec3 low{-box.half.x - margin, -margin, -box.half.z - margin};
        const Vec3 high{box.half.x + margin, box.half.y + margin, box.half.z + margin};
        if (p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z && p.z < high.z)
            continue;
        // Slabs: the part of the segment (0..1) inside all three.
        float enter = 0.0f, leave = 1.0f;
        bool misses = false;
        for (int axis = 0; axis < 3 && !misses; ++axis) {
            const float start = p[axis], step = q[axis] - p[axis];
            // Running parallel to this pair of faces, the segment misses unless it starts between
            // them; dividing by the step would blow up.
            if (std::abs(step) < 1e-7f) {
                misses = start <= low[axis] || start >= high[axis];
                continue;
            }
            float t0 = (low[axis] - start) / step, t1 = (high[axis] - start) / step;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            misses = enter > leave;
        }
        // With half width 5, margin 0.6 and a level run through the middle from x -20 to 0, enter
        // is 14.4 / 20 = 0.72, a hit at 14.4.
        if (!misses) nearest = std::min(nearest, enter * length);
    }
    return nearest;
}

bool CameraObstacles::Inside(Vec3 point, float margin) const {
    for (const Box& box : boxes_) {
        const Vec3 p = ToBox(box, point);
        // Height is measured from the ground up, not from the box's middle, so y has its own two
        // bounds.
        if (std::abs(p.x) < box.half.x + margin && std::abs(p.z) < box.half.z + margin && p.y > -margin &&
            p.y < box.half.y + margin)
            return true;
    }
    return false;
}

}  // namespace citydrive
