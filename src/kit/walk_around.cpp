#include "kit/walk_around.h"

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "kit/ground_math.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

Vec3 WalkAround::Steer(PhysicsWorld& physics, Transform& walker, float radius, const Vec3& direction) {
    const float length = glm::length(direction);
    if (length < 1e-4f) return direction;
    if (countdown_ < 0) countdown_ = kit::SimpleBeat(walker.position()) % kLookEverySteps;
    if (countdown_-- > 0) return side_ != 0.0f ? tangent_ * length : direction;
    countdown_ = kLookEverySteps - 1;
    const Vec3 along = direction / length;
    const Vec3 right{along.z, 0.0f, -along.x};
    const Vec3 here = walker.position();
    const float reach = radius + kLookAhead;
    // Most steps nothing stands near: one look at the bodies' boxes first.
    const Vec3 ahead = here + along * reach;
    const Vec3 lo = glm::min(here, ahead) - Vec3{radius, 0, radius};
    const Vec3 hi = glm::max(here, ahead) + Vec3{radius, 0, radius};
    if (!physics.AnyBodyShapeIn(lo, hi, &walker.root())) {
        side_ = 0.0f;
        return direction;
    }
    const QueryFilter filter{false, &walker.root()};
    for (float side : {0.0f, -0.9f, 0.9f}) {
        const auto hit = physics.Raycast(here + right * (radius * side), along, reach, filter);
        if (!hit || hit->rigidbody() == nullptr) continue;
        if (hit->collider->transform().root().gameObject().GetComponent<VehicleDriving>() == nullptr)
            continue;
        const Vec3 normal = glm::length(hit->normal) > 1e-4f ? glm::normalize(hit->normal) : -along;
        // Along the vehicle's face, the way nearer to the wanted one (to the right when it walks straight at
        // it, as every walker does alike), and that way on until it is past: turning back at every wobble of
        // the wanted way would leave it standing.
        const Vec3 tangent{normal.z, 0.0f, -normal.x};
        if (side_ == 0.0f) side_ = glm::dot(tangent, along) < 0.0f ? -1.0f : 1.0f;
        tangent_ = tangent * side_;
        return tangent_ * length;
    }
    side_ = 0.0f;
    return direction;
}

}  // namespace citydrive
