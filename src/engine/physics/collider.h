#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/math.h"

class b2Body;
class b2Fixture;
struct b2FixtureDef;

namespace citydrive {

class Rigidbody;
class PhysicsWorld;

/// A shape on an object. With `isTrigger` it is a sensor: it reports enter, stay (every physics step) and
/// exit instead of colliding. A collider with a Rigidbody on its object or an ancestor is part of that body;
/// without one it is static and follows its transform when code moves it.
class Collider : public Component {
  public:
    bool isTrigger = false;  ///< sensor instead of solid, default false
    Vec3 center{0, 0, 0};    ///< offset from the object's origin, local units, default (0, 0, 0)

    /// The rigid body this collider moves with (on its object or an ancestor), null for static colliders.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Order in which colliders entered the physics world (0 while not in it); new on every enable.
    uint64_t physicsSerial() const { return physicsSerial_; }

    /// The shape in the plane of the owning body: `offset` and `angle` place it in the body's frame,
    /// `scale` is the object's world scale (x and z used).
    struct ShapePose {
        float offsetX = 0.0f;
        float offsetY = 0.0f;
        float angle = 0.0f;
        Vec3 scale{1, 1, 1};
    };

  protected:
    /// Makes this collider's shape at `pose` and adds it to `body` with the rest of `def` as given.
    virtual b2Fixture* CreateFixture(b2Body& body, const ShapePose& pose, b2FixtureDef& def) const = 0;
    /// Sizes that, when changed, rebuild the shape.
    virtual Vec3 shapeSize() const = 0;

  private:
    friend class PhysicsWorld;
    // Maintained by the PhysicsWorld only.
    uint64_t physicsSerial_ = 0;       // 0 while not in the world; new on every enable
    b2Fixture* fixture_ = nullptr;     // null while waiting to be built
    b2Body* staticBody_ = nullptr;     // own body when no rigid body carries it
    Rigidbody* builtOwner_ = nullptr;  // the body it was built on (null: static)
    float builtSignature_[10] = {};    // shape inputs at build time
    Vec3 syncedPosition_{0, 0, 0};     // transform pose last given to the static body
    Quat syncedRotation_{1, 0, 0, 0};
    uint64_t syncedStamp_ = 0;  // pose stamp of the transform as last compared (0: never)
    // The owning body and the shape's pose in it, kept while nothing they depend on changed.
    Rigidbody* cachedOwner_ = nullptr;
    uint64_t ownerLayout_ =
        0;  // layout epoch + 1 it was looked up at; 0: not yet, or a body above came or went
    ShapePose cachedPose_;
    Rigidbody* poseOwner_ = nullptr;
    uint64_t poseStamp_ = 0, poseLayout_ = 0;
    Vec3 poseCenter_{0, 0, 0};
};

/// A collision as the other party reports it.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other body, may be null
    Vec3 relativeVelocity{0, 0,
                          0};    ///< velocity of the other body relative to this one at first touch, units/s
    Vec3 contactPoint{0, 0, 0};  ///< a world contact point
    GameObject& gameObject() const { return collider->gameObject(); }
    Transform& transform() const { return collider->transform(); }
};

}  // namespace citydrive
