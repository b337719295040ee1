#pragma once
#include "engine/math.h"

namespace citydrive {

class Collider;
class Rigidbody;
class Transform;

/// What a physics query looks at.
struct QueryFilter {
    bool includeTriggers = false;  ///< sensors count as hits, default false
    const Transform* ignore =
        nullptr;  ///< colliders on this object and its descendants are skipped, default none
};

/// The first collider a ray meets.
struct RaycastHit {
    Collider* collider = nullptr;  ///< the collider hit
    Vec3 point{0, 0, 0};           ///< world point hit (y of the ray's origin)
    Vec3 normal{0, 0, 0};          ///< surface normal there, in the ground plane
    float distance = 0.0f;         ///< from the ray's origin, units
    /// The body the collider moves with, null for static colliders.
    Rigidbody* rigidbody() const;
};

}  // namespace citydrive
