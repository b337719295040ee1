#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Rigidbody;

/// A shape on an object. With `isTrigger` it is a sensor: it reports enter, stay (every physics step) and
/// exit instead of colliding.
class Collider : public Component {
public:
    bool isTrigger = false;  ///< sensor instead of solid, default false
    Vec3 center{0, 0, 0};    ///< offset from the object's origin, local units

    /// The rigid body this collider moves with (on its object or an ancestor), null for static colliders.
    Rigidbody* attachedRigidbody() const;
};

/// A collision as the other party reports it.
struct Collision {
    Collider* collider = nullptr;       ///< the other collider
    Rigidbody* rigidbody = nullptr;     ///< the other body, may be null
    Vec3 relativeVelocity{0, 0, 0};     ///< velocity of the other body relative to this one, units/s
    Vec3 contactPoint{0, 0, 0};         ///< a world contact point
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

}  // namespace citydrive
