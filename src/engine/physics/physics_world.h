#pragma once
// The one physics world of an engine: Box2D in the ground plane (see ground_plane.h for the mapping).
//
// Each fixed step:
//   1. Sync: build the fixtures of newly enabled colliders (or rebuild those whose shape, owner or offset
//      changed), apply rigid-body settings, teleport bodies whose transform code moved, set up
//      MovePosition/MoveRotation.
//   2. Box2D step.
//   3. Write the poses of moved bodies back to their transforms.
//   4. Work out which collider pairs touch now and queue trigger enter / stay / exit and collision enter
//      (contact_pairs.h says how).
// DispatchCallbacks then delivers the queue. Box2D is never changed from inside its own callbacks: the
// contact listener only records the velocities of new solid contacts.
//
// A collider that is disabled (or whose object is deactivated or destroyed) leaves the world at once and its
// pairs are dropped silently: no exit. Enabled again, it gets a new serial and reports enter on the next step
// if it overlaps.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math.h"
#include "engine/physics/contact_pairs.h"
#include "engine/physics/raycast_hit.h"

class b2World;
class b2Body;
class b2Fixture;

namespace citydrive {

class Engine;
class Collider;
class Rigidbody;
class ContactRecorder;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Advances the world by one fixed step: pushes moved transforms to bodies, steps, writes bodies back.
    void Step(float seconds);
    /// Calls trigger enter/stay/exit and collision enter for what the last step found, in a fixed order.
    void DispatchCallbacks();
    /// Drops bodies of a scene that went away.
    void OnSceneUnloaded();

    /// The closest collider along a ray in the ground plane (direction's y ignored), within `maxDistance`.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      const QueryFilter& filter = {});
    /// Every collider along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       const QueryFilter& filter = {});
    /// Colliders overlapping a circle in the ground plane, in a fixed order (oldest enabled first).
    std::vector<Collider*> OverlapCircle(const Vec3& center, float radius, const QueryFilter& filter = {});
    /// Whether a solid shape on a rigid body (not under `ignore`) may reach into the ground-plane box with
    /// corners `a` and `b`. A quick look before ray casts that only care about bodies: false means none of
    /// them can hit one inside the box.
    bool AnyBodyShapeIn(const Vec3& a, const Vec3& b, const Transform* ignore = nullptr);

    /// Number of fixed steps taken so far.
    int64_t stepCount() const { return steps_; }
    /// Number of colliders currently in the world.
    size_t colliderCount() const { return colliders_.size(); }
    /// Number of fixtures built so far (a collider is rebuilt when its shape, body or offset changes).
    int64_t fixtureBuildCount() const { return fixtureBuilds_; }

    // Called by the components themselves.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// Brings a body's shapes and mass up to date before code pushes it between steps.
    void PrepareForForces(Rigidbody& body);

  private:
    void SyncBeforeStep(float seconds);
    void BuildPendingFixtures();
    void SyncBody(Rigidbody& rb, float seconds);
    void SyncCollider(Collider& c);
    void BuildFixture(Collider& c, Rigidbody* owner);
    void DropFixture(Collider& c);
    void UpdateMass(Rigidbody& rb);
    void TeleportStatic(Collider& c);
    void WriteBack(Rigidbody& rb);
    void FindPairs();
    Rigidbody* LiveOwner(Collider& c) const;
    /// The colliders on and below `body`'s object look their owner up again (it came or went); the others
    /// keep theirs, so a body switching does not send every shape of the city looking.
    static void ForgetOwnersBelow(const Rigidbody& body);
    static Rigidbody* FindLiveOwner(const Collider& c);
    /// Brings the collider's cached pose in its body up to date.
    static void RefreshPose(Collider& c, Rigidbody* owner);

    Engine* engine_;
    ContactPairs pairs_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> pendingColliders_;
    uint64_t nextSerial_ = 1;
    int64_t steps_ = 0;
    int64_t fixtureBuilds_ = 0;
};

}  // namespace citydrive
