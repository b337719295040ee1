/*
 * Mirrors rigid bodies and colliders into a Box2D world and answers ray, box and circle queries
 * against it. Components enrol and leave through the Add and Remove methods, while fixtures are
 * built later, either by the sync at the start of a step or by the first query or push that needs
 * them. A collider rides on the nearest live body at or above its object, or gets a static body of
 * its own. Last-synced poses and stamps, kept on the components, tell moves made by code from
 * moves made by the solver. A serial of 0 marks a collider that is outside the world.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/fixture_collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"

namespace citydrive {

namespace {

constexpr int32 kVelocityIterations = 8;
constexpr int32 kPositionIterations = 3;
constexpr float kFriction = 0.3f;
constexpr float kRestitution = 0.1f;
// A Move* that would jump further than Box2D lets a body travel in one step becomes a teleport.
constexpr float kMaxSweep = 0.9f * b2_maxTranslation;

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Brings an angle into -pi to pi so that a turn takes the short way round: 350 degrees (6.109 rad)
// becomes -10 degrees (-0.175 rad).
float WrapAngle(float a) {
    a = std::remainder(a, 2.0f * b2_pi);
    return a;
}

// Shared by the ray and circle queries. A fixture without a collider is refused first, because the
// later checks and the callers use the collider.
bool Passes(const b2Fixture* f, const QueryFilter& filter) {
    const Collider* c = ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !filter.includeTriggers) return false;
    if (filter.ignore && c->transform().IsChildOf(*filter.ignore)) return false;
    return true;
}

}  // namespace

// Gravity is zero because Box2D's plane is the horizontal ground, so "down" has no axis in it. The
// recorder holds a pointer to pairs_, which is declared before it and therefore outlives it.
PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(&engine),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, 0.0f))),
      recorder_(std::make_unique<ContactRecorder>(pairs_)) {
    world_->SetContactListener(recorder_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Scenes unload before the world goes, so every component has left; anything still here is forgotten.
    for (Collider* c : colliders_) {
        // With the serial and body pointers cleared, a late RemoveCollider or RemoveBody returns
        // at its first check instead of reaching into a destroyed world.
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->physicsSerial_ = 0;
    }
    for (Rigidbody* rb : bodies_) rb->body_ = nullptr;
    // recorder_ is declared after world_ and so is destroyed before it; detaching leaves the world
    // no pointer to a dead listener.
    world_->SetContactListener(nullptr);
}

// --- membership -------------------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.body_) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    const Quat q = t.rotation();
    if (!Finite(p)) {
        Log::Errorf("Rigidbody on '{}': position is not a number; placing it at the origin", rb.name());
        p = Vec3{0, 0, 0};
    }
    b2BodyDef def;
    def.type = rb.isKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position = ground::ToPlane(p);
    def.angle = ground::AngleOf(q);
    // Velocity, yaw rate and the sleep request are held on the component while it has no body, and
    // take effect here.
    def.linearVelocity = ground::ToPlane(rb.velocity_);
    def.angularVelocity = ground::AngularFromYawRate(rb.yawRate_);
    def.linearDamping = std::max(0.0f, rb.drag);
    def.angularDamping = std::max(0.0f, rb.angularDrag);
    def.fixedRotation = rb.freezeRotation;
    def.awake = !rb.sleepRequested_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    // Colliders at or below this object may now belong to this body. Forgetting their cached owner
    // makes the next sync look again and move their fixtures over.
    ForgetOwnersBelow(rb);
    rb.appliedKinematic_ = rb.isKinematic;
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
    rb.appliedFreezeRotation_ = rb.freezeRotation;
    rb.appliedMass_ = -1.0f;
    rb.massDirty_ = true;
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = q;
    rb.syncedStamp_ = 0;
    rb.bodyX_ = def.position.x;
    rb.bodyY_ = def.position.y;
    rb.bodyAngle_ = def.angle;
    rb.frozenX_ = def.position.x;
    rb.frozenY_ = def.position.y;
    rb.hasMoveTarget_ = rb.hasRotateTarget_ = false;
    rb.restoreLinear_ = rb.restoreAngular_ = false;
    bodies_.push_back(&rb);
    UpdateMass(rb);  // Box2D gives a body without shapes no mass at all
    // UpdateMass has just cleared the flag; setting it again has the mass worked out anew before
    // the next step or push.
    rb.massDirty_ = true;
}

// Fixtures come before mass because building one marks its body massDirty_. The other way round, a
// push would act on the centre and inertia from before the new shapes.
void PhysicsWorld::PrepareForForces(Rigidbody& rb) {
    if (!rb.body_) return;
    BuildPendingFixtures();
    if (rb.massDirty_ || rb.mass != rb.appliedMass_) UpdateMass(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (!rb.body_) return;
    // The colliders it carried stay in the world (as static ones or on another body) unless they leave too.
    const std::vector<Collider*> shapes = rb.shapes_;
    // Loops over a copy because DropFixture erases from rb.shapes_. The fixtures must go before
    // DestroyBody, which would free them and leave fixture_ dangling.
    for (Collider* c : shapes) {
        DropFixture(*c);
        // Colliders still enrolled wait in the pending list, so a query made before the next step
        // finds them again under their new owner.
        if (c->physicsSerial_ != 0) pendingColliders_.push_back(c);
    }
    rb.shapes_.clear();
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    // FindLiveOwner passes over a Rigidbody without a body_, so these colliders now find the next
    // one up, or none and turn static.
    ForgetOwnersBelow(rb);
    // AddBody starts a body from these values, so clearing them means it comes back at rest unless
    // code sets them in between.
    rb.velocity_ = Vec3{0, 0, 0};
    rb.yawRate_ = 0.0f;
    rb.sleepRequested_ = false;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &rb), bodies_.end());
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.physicsSerial_ != 0) return;
    // Serials count up from 1, keeping 0 free for "not in the world". A collider that comes back
    // gets a higher number and sorts after those that stayed.
    c.physicsSerial_ = nextSerial_++;
    c.ownerLayout_ = 0;  // bodies may have come or gone above it while it was out
    colliders_.push_back(&c);
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.physicsSerial_ == 0) return;
    DropFixture(c);
    const uint64_t serial = c.physicsSerial_;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    // BuildPendingFixtures dereferences what it finds in this list, so a collider that leaves
    // before its fixture is built must not stay in it.
    pendingColliders_.erase(std::remove(pendingColliders_.begin(), pendingColliders_.end(), &c),
                            pendingColliders_.end());
    // Leaving ends its contacts without an exit: the pairs are simply forgotten.
    pairs_.Forget(serial);
    c.physicsSerial_ = 0;
}

void PhysicsWorld::OnSceneUnloaded() {
    // Unloading disables every component, so normally nothing is left; a destroyed straggler is let go here.
    const std::vector<Collider*> colliders = colliders_;
    // Both loops here run over copies, because RemoveCollider and RemoveBody erase from the member
    // lists.
    for (Collider* c : colliders)
        if (c->destroyed()) RemoveCollider(*c);
    const std::vector<Rigidbody*> bodies = bodies_;
    for (Rigidbody* rb : bodies)
        if (rb->destroyed()) RemoveBody(*rb);
}

// --- building fixtures ------------------------------------------------------------------------------------

Rigidbody* PhysicsWorld::LiveOwner(Collider& c) const {
    // The owner changes only when the hierarchy does or a body comes or goes.
    const uint64_t layout = Transform::layoutEpoch() + 1;
    // The + 1 above makes the stamp 1 at epoch 0, so an ownerLayout_ of 0 does not match and
    // forces a new lookup. A null owner is cached as well, sparing static colliders the walk up.
    if (c.ownerLayout_ == layout) return c.cachedOwner_;
    c.ownerLayout_ = layout;
    c.cachedOwner_ = FindLiveOwner(c);
    return c.cachedOwner_;
}

void PhysicsWorld::ForgetOwnersBelow(const Rigidbody& body) {
    for (Collider* c : body.gameObject().GetComponentsInChildren<Collider>(true)) c->ownerLayout_ = 0;
}

// Walks from the collider's own object towards the root, and the first Rigidbody that has a body
// wins. Null means that the collider stands on a static body of its own.
Rigidbody* PhysicsWorld::FindLiveOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
    return nullptr;
}

namespace {

// What a fixture was built from. Offsets and angles of a child shape are recomputed from the transforms every
// step, and a turning body makes them wobble in the last bits; only a real change rebuilds the fixture.
struct Signature {
    // BuildFixture and SyncCollider must fill these in the same order: offsets, angle, scale x and
    // z, the three sizes, the trigger flag and a constant 0.
    float values[10];
    // The tolerance has a fixed and a relative part: near 100 it is about 0.0001 + 0.001 = 0.0011,
    // so 100.001 still equals 100 but 100.01 does not.
    bool operator==(const Signature& o) const {
        return std::equal(values, values + 10, o.values, [](float a, float b) {
            return std::fabs(a - b) <= 1e-4f + 1e-5f * std::max(std::fabs(a), std::fabs(b));
        });
    }
};

}  // namespace

// Expresses the shape in its body's frame. With an unturned body at (10, 0, 5) and the shape's
// centre at world (11, 0, 7), the offset is (1, 2); a shape yaw of 90 on a body yaw of 30 gives an
// angle of -60 degrees, in radians. Without an owner the static body takes the collider's own
// position and rotation, so just the scaled centre is left to apply.
static Collider::ShapePose ComputePose(const Collider& c, const Rigidbody* owner) {
    Collider::ShapePose pose;
    const Transform& ct = c.transform();
    pose.scale = ct.lossyScale();
    if (owner) {
        const Transform& bt = owner->transform();
        const Vec3 worldCenter = ct.TransformPoint(c.center);
        const Vec3 local = glm::inverse(bt.rotation()) * (worldCenter - bt.position());
        pose.offsetX = local.x;
        pose.offsetY = local.z;
        pose.angle = ground::AngleFromYaw(YawOf(ct.rotation()) - YawOf(bt.rotation()));
    } else {
        pose.offsetX = c.center.x * pose.scale.x;
        pose.offsetY = c.center.z * pose.scale.z;
    }
    return pose;
}

// The pose changes only with the transforms between the shape and its body, any scale or parent, or the
// centre; recomputing it from world transforms every step would cost trigonometry on every shape.
void PhysicsWorld::RefreshPose(Collider& c, Rigidbody* owner) {
    const uint64_t stamp = owner ? c.transform().poseStampBelow(owner->transform()) : 0;
    const uint64_t layout = Transform::layoutEpoch() + 1;
    if (c.poseOwner_ != owner || c.poseStamp_ != stamp || c.poseLayout_ != layout ||
        c.poseCenter_ != c.center) {
        c.cachedPose_ = ComputePose(c, owner);
        c.poseOwner_ = owner;
        c.poseStamp_ = stamp;
        c.poseLayout_ = layout;
        c.poseCenter_ = c.center;
    }
}

// Expects a collider without a fixture. It overwrites fixture_ and staticBody_ without freeing
// them, so SyncCollider drops the old fixture first and BuildPendingFixtures skips colliders that
// have one.
void PhysicsWorld::BuildFixture(Collider& c, Rigidbody* owner) {
    RefreshPose(c, owner);
    const Collider::ShapePose pose = c.cachedPose_;
    b2Body* body = nullptr;
    if (owner) {
        body = owner->body_;
    } else {
        const Transform& ct = c.transform();
        Vec3 p = ct.position();
        if (!Finite(p)) {
            Log::Errorf("Collider on '{}': position is not a number; placing it at the origin", c.name());
            p = Vec3{0, 0, 0};
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ground::ToPlane(p);
        def.angle = ground::AngleOf(ct.rotation());
        body = world_->CreateBody(&def);
        c.staticBody_ = body;
        // Remembers the pose the static body was built from, which TeleportStatic compares against
        // to notice a later move.
        c.syncedPosition_ = ct.position();
        c.syncedRotation_ = ct.rotation();
        c.syncedStamp_ = ct.poseStamp();
    }
    b2FixtureDef def;
    def.isSensor = c.isTrigger;
    // A density of 1 makes shapes weigh in proportion to their area, a 2 by 3 box counting 6;
    // UpdateMass then scales the sum to the Rigidbody's mass.
    def.density = 1.0f;
    def.friction = kFriction;
    def.restitution = kRestitution;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = c.CreateFixture(*body, pose, def);
    ++fixtureBuilds_;
    c.builtOwner_ = owner;
    const Vec3 size = c.shapeSize();
    const Signature sig{{pose.offsetX, pose.offsetY, pose.angle, pose.scale.x, pose.scale.z, size.x, size.y,
                         size.z, c.isTrigger ? 1.0f : 0.0f, 0.0f}};
    std::copy(sig.values, sig.values + 10, c.builtSignature_);
    if (owner) {
        owner->shapes_.push_back(&c);
        owner->massDirty_ = true;
    }
}

// A static collider has a body to itself, so destroying that body frees the fixture too, while a
// carried one gives up just its fixture. If the owner's body is already gone, Box2D freed the
// fixture with it and the pointers are merely cleared.
void PhysicsWorld::DropFixture(Collider& c) {
    if (!c.fixture_) return;
    if (c.staticBody_) {
        world_->DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    } else if (Rigidbody* owner = c.builtOwner_; owner && owner->body_) {
        owner->body_->DestroyFixture(c.fixture_);
        owner->shapes_.erase(std::remove(owner->shapes_.begin(), owner->shapes_.end(), &c),
                             owner->shapes_.end());
        owner->massDirty_ = true;
    }
    c.fixture_ = nullptr;
    c.builtOwner_ = nullptr;
}

void PhysicsWorld::SyncCollider(Collider& c) {
    Rigidbody* owner = LiveOwner(c);
    if (c.fixture_ && owner == c.builtOwner_) {
        RefreshPose(c, owner);
        const Collider::ShapePose pose = c.cachedPose_;
        const Vec3 size = c.shapeSize();
        const Signature now{{pose.offsetX, pose.offsetY, pose.angle, pose.scale.x, pose.scale.z, size.x,
                             size.y, size.z, c.isTrigger ? 1.0f : 0.0f, 0.0f}};
        Signature built;
        std::copy(c.builtSignature_, c.builtSignature_ + 10, built.values);
        // The comparison is with the values the fixture was built from, not those of the last
        // step, so slow drift adds up until it passes the tolerance and causes a rebuild.
        if (now == built) {
            if (!owner) TeleportStatic(c);
            return;
        }
    }
    // New, moved to another body, or reshaped: its serial stays, so pairs that still touch carry on.
    DropFixture(c);
    BuildFixture(c, owner);
}

void PhysicsWorld::BuildPendingFixtures() {
    if (pendingColliders_.empty()) return;
    const std::vector<Collider*> pending = std::move(pendingColliders_);
    // A moved-from vector is valid but its contents are unspecified, so it is emptied explicitly.
    pendingColliders_.clear();
    // An entry that has left the world or already has a fixture is skipped, so no collider gets
    // two.
    for (Collider* c : pending)
        if (c->physicsSerial_ != 0 && !c->fixture_) BuildFixture(*c, LiveOwner(*c));
}

void PhysicsWorld::TeleportStatic(Collider& c) {
    const Transform& ct = c.transform();
    const uint64_t stamp = ct.poseStamp();
    // The stamp check is the cheap way out. The comparison of poses further down catches a stamp
    // that changed while the pose stayed equal, which would otherwise wake the neighbours for
    // nothing.
    if (stamp == c.syncedStamp_) return;
    c.syncedStamp_ = stamp;
    const Vec3 p = ct.position();
    const Quat q = ct.rotation();
    if (p == c.syncedPosition_ && q == c.syncedRotation_) return;
    c.syncedPosition_ = p;
    c.syncedRotation_ = q;
    if (!Finite(p)) {
        Log::Errorf("Collider on '{}': position is not a number; it stays where it was", c.name());
        return;
    }
    b2Body* body = c.staticBody_;
    // Bodies asleep against it, or asleep where it lands, must wake to notice.
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    body->SetTransform(ground::ToPlane(p), ground::AngleOf(q));
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    // SetTransform has already refreshed the fixture's box, so this query covers the place where
    // the shape landed.
    world_->QueryAABB(&waker, c.fixture_->GetAABB(0));
}

void PhysicsWorld::UpdateMass(Rigidbody& rb) {
    b2Body* b = rb.body_;
    rb.massDirty_ = false;
    if (rb.appliedMass_ != rb.mass && !(rb.mass > 0.0f && std::isfinite(rb.mass)))
        Log::Warningf("Rigidbody on '{}': mass {} is not a positive number; using 0.001 kg", rb.name(),
                      rb.mass);
    rb.appliedMass_ = rb.mass;
    // Box2D gives mass to dynamic bodies only. SyncBody sets massDirty_ when the type changes, so
    // a body that turns dynamic comes through here again.
    if (b->GetType() != b2_dynamicBody) return;
    const float m = rb.mass > 0.0f && std::isfinite(rb.mass) ? rb.mass : 0.001f;
    // Sums the shapes at their densities and so discards the override from the previous
    // SetMassData; the scaling below has to start from the plain shapes.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    if (md.mass > 0.0f) {
        // md.I is taken about the body's origin, so the share due to the offset centre comes off,
        // the rest scales with the mass, and the share for the new mass goes back on. With mass 4,
        // I 20, a centre 1 away and m 1000: (20 - 4) * 250 + 1000 = 5000.
        const float c2 = b2Dot(md.center, md.center);
        const float centralI = (md.I - md.mass * c2) * (m / md.mass);
        md.I = centralI + m * c2;
    } else {
        md.center.SetZero();
        md.I = 0.5f * m;  // a unit disc
    }
    md.mass = m;
    b->SetMassData(&md);
}

// --- the step ---------------------------------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody& rb, float seconds) {
    b2Body* b = rb.body_;
    if (rb.isKinematic != rb.appliedKinematic_) {
        b->SetType(rb.isKinematic ? b2_kinematicBody : b2_dynamicBody);
        rb.appliedKinematic_ = rb.isKinematic;
        // Box2D recomputes the mass from the densities when the type changes, so the Rigidbody's
        // own mass has to be applied again.
        rb.massDirty_ = true;
    }
    if (rb.drag != rb.appliedDrag_) {
        b->SetLinearDamping(std::max(0.0f, rb.drag));
        rb.appliedDrag_ = rb.drag;
    }
    if (rb.angularDrag != rb.appliedAngularDrag_) {
        b->SetAngularDamping(std::max(0.0f, rb.angularDrag));
        rb.appliedAngularDrag_ = rb.angularDrag;
    }
    if (rb.freezeRotation != rb.appliedFreezeRotation_) {
        b->SetFixedRotation(rb.freezeRotation);
        rb.appliedFreezeRotation_ = rb.freezeRotation;
    }

    // Code moved the transform: the body jumps there.
    Transform& t = rb.transform();
    const uint64_t stamp = t.poseStamp();
    // WriteBack stores the stamp after its own writes, so a difference here points to a change
    // from elsewhere. An untouched transform is not read at all.
    const bool touched = stamp != rb.syncedStamp_;
    rb.syncedStamp_ = stamp;
    const Vec3 p = touched ? t.position() : rb.syncedPosition_;
    const Quat q = touched ? t.rotation() : rb.syncedRotation_;
    if (p != rb.syncedPosition_ || q != rb.syncedRotation_) {
        // A pure move keeps the body's own (unwrapped) angle.
        const float angle = q != rb.syncedRotation_ ? ground::AngleOf(q) : b->GetAngle();
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = q;
        if (Finite(p)) {
            b->SetTransform(ground::ToPlane(p), angle);
            b->SetAwake(true);
            rb.bodyX_ = b->GetPosition().x;
            rb.bodyY_ = b->GetPosition().y;
            rb.bodyAngle_ = angle;
            // The hold point moves along; otherwise WriteBack would pull a frozen body back to
            // where it was before the jump.
            rb.frozenX_ = b->GetPosition().x;
            rb.frozenY_ = b->GetPosition().y;
        } else {
            Log::Errorf("Rigidbody on '{}': position is not a number; the body stays where it was",
                        rb.name());
        }
    }

    if (rb.hasMoveTarget_) {
        rb.hasMoveTarget_ = false;
        const b2Vec2 target = ground::ToPlane(rb.moveTarget_);
        const b2Vec2 delta = target - b->GetPosition();
        // Box2D would cut a longer move short, so the body is placed at the target directly and
        // keeps its velocity.
        if (delta.Length() > kMaxSweep) {
            b->SetTransform(target, b->GetAngle());
        } else {
            const b2Vec2 v = b->GetLinearVelocity();
            // The velocity set below exists just to cover delta in this one step: 0.5 units in
            // 0.02 s needs 25 units/s. WriteBack restores the saved one, or the body would fly on
            // at that speed.
            rb.savedVX_ = v.x;
            rb.savedVY_ = v.y;
            rb.restoreLinear_ = true;
            b->SetLinearVelocity((1.0f / seconds) * delta);
        }
        b->SetAwake(true);
        // A frozen body still follows an explicit move, and is held at the target from then on.
        rb.frozenX_ = target.x;
        rb.frozenY_ = target.y;
    } else if (rb.freezePosition) {
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    if (rb.freezeRotation && !rb.hasRotateTarget_) b->SetAngularVelocity(0.0f);
    if (rb.hasRotateTarget_) {
        rb.hasRotateTarget_ = false;
        // A body at 6.0 rad with its target at 0.1 turns 0.383 forwards, not 5.9 back.
        const float delta = WrapAngle(rb.rotateTargetAngle_ - b->GetAngle());
        rb.savedOmega_ = b->GetAngularVelocity();
        rb.restoreAngular_ = true;
        b->SetAngularVelocity(delta / seconds);
        b->SetAwake(true);
    }
}

// Masses come last because both SyncBody and the fixture changes in SyncCollider can mark a body
// dirty; done sooner, the step would run on an old centre and inertia.
void PhysicsWorld::SyncBeforeStep(float seconds) {
    for (Rigidbody* rb : bodies_) SyncBody(*rb, seconds);
    // The list can be dropped because the loop below visits the enrolled colliders and builds
    // whatever fixture is missing.
    pendingColliders_.clear();
    for (Collider* c : colliders_) SyncCollider(*c);
    for (Rigidbody* rb : bodies_)
        if (rb->massDirty_ || rb->mass != rb->appliedMass_) UpdateMass(*rb);
}

void PhysicsWorld::WriteBack(Rigidbody& rb) {
    b2Body* b = rb.body_;
    if (rb.restoreLinear_) {
        b->SetLinearVelocity(b2Vec2(rb.savedVX_, rb.savedVY_));
        rb.restoreLinear_ = false;
    } else if (rb.freezePosition) {
        // The solver may have pushed the frozen body out of overlaps, so it is put back on its
        // hold point.
        if (b->GetPosition().x != rb.frozenX_ || b->GetPosition().y != rb.frozenY_)
            b->SetTransform(b2Vec2(rb.frozenX_, rb.frozenY_), b->GetAngle());
        b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }
    if (rb.restoreAngular_) {
        b->SetAngularVelocity(rb.savedOmega_);
        rb.restoreAngular_ = false;
    }
    const b2Vec2 p = b->GetPosition();
    const float a = b->GetAngle();
    // Until the body is frozen the hold point follows it, so a freeze holds the body where it stands (not
    // where code last placed it).
    if (!rb.freezePosition) {
        rb.frozenX_ = p.x;
        rb.frozenY_ = p.y;
    }
    // A body at rest leaves its transform alone; the comparison is exact, so even a tiny movement
    // is written.
    if (p.x == rb.bodyX_ && p.y == rb.bodyY_ && a == rb.bodyAngle_) return;
    Transform& t = rb.transform();
    const Vec3 old = t.position();
    // The plane carries no height, so the transform keeps its own.
    t.SetPosition(ground::FromPlane(p, old.y));
    if (a != rb.bodyAngle_) {
        const Quat q = t.rotation();
        // Adds just the missing yaw in front of the existing rotation, which keeps any pitch and
        // roll. With a body yaw of 30 and a transform yaw of 20, it turns by 10 degrees.
        t.SetRotation(YawDegrees(ground::YawFromAngle(a) - YawOf(q)) * q);
    }
    // Read back from the transform after both setters, so the next SyncBody finds equal values and
    // does not take the solver's move for one made by code.
    rb.syncedPosition_ = t.position();
    rb.syncedRotation_ = t.rotation();
    rb.syncedStamp_ = t.poseStamp();
    rb.bodyX_ = p.x;
    rb.bodyY_ = p.y;
    rb.bodyAngle_ = a;
}

void PhysicsWorld::Step(float seconds) {
    // The negated test also turns away NaN. A zero would make SyncBody divide by zero when it
    // works out move velocities.
    if (!(seconds > 0.0f)) return;
    SyncBeforeStep(seconds);
    // Has to come before world_->Step, during which the recorder writes down this step's touches.
    pairs_.ClearBegun();
    world_->Step(seconds, kVelocityIterations, kPositionIterations);
    ++steps_;
    for (Rigidbody* rb : bodies_) WriteBack(*rb);
    FindPairs();
}

// --- contacts ---------------------------------------------------------------------------------------------

void PhysicsWorld::FindPairs() {
    pairs_.CollectContacts(*world_);
    // Box2D makes a contact only if at least one of the two bodies is dynamic, so what a kinematic
    // body overlaps is collected separately, before the changes are queued.
    for (Rigidbody* rb : bodies_)
        if (rb->body_->GetType() == b2_kinematicBody) pairs_.CollectKinematicOverlaps(*world_, *rb->body_);
    pairs_.QueueChanges();
}

void PhysicsWorld::DispatchCallbacks() {
    pairs_.Dispatch();
}

// --- queries ----------------------------------------------------------------------------------------------

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 const QueryFilter& filter) {
    std::vector<RaycastHit> hits;
    b2Vec2 d(direction.x, direction.z);
    const float length = d.Length();
    // A ray straight up or down has no length in the plane and hits nothing. The negated
    // comparisons reject NaN as well.
    if (!(length > 1e-6f) || !(maxDistance > 0.0f) || !Finite(origin) || !std::isfinite(maxDistance))
        return hits;
    BuildPendingFixtures();
    // Scaling to unit length makes maxDistance a distance along the ground: direction (3, 4, 4)
    // becomes (0.6, 0.8) in the plane, and a maxDistance of 10 ends 6 and 8 units away.
    d *= 1.0f / length;
    const b2Vec2 p1 = ground::ToPlane(origin);
    const b2Vec2 p2 = p1 + maxDistance * d;
    struct Collector : b2RayCastCallback {
        const QueryFilter* filter;
        std::vector<RaycastHit>* out;
        float height, maxDistance;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            // Returning -1 makes Box2D carry on as if this fixture were not there.
            if (!Passes(f, *filter)) return -1.0f;
            out->push_back({ColliderOf(f), ground::FromPlane(point, height), ground::FromPlane(normal),
                            fraction * maxDistance});
            // Returning 1 leaves the ray at full length; returning fraction would clip it and lose
            // the hits further along.
            return 1.0f;
        }
    } collector;
    collector.filter = &filter;
    collector.out = &hits;
    collector.height = origin.y;
    collector.maxDistance = maxDistance;
    world_->RayCast(&collector, p1, p2);
    // Box2D reports fixtures in no set order of distance. Ties fall back to the serial, so the
    // result does not depend on its search tree.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->physicsSerial_ < y.collider->physicsSerial_;
    });
    return hits;
}

bool PhysicsWorld::AnyBodyShapeIn(const Vec3& a, const Vec3& b, const Transform* ignore) {
    if (!Finite(a) || !Finite(b)) return false;
    BuildPendingFixtures();
    const b2Vec2 pa = ground::ToPlane(a), pb = ground::ToPlane(b);
    b2AABB box;
    // The corners may come in any order: (4, 1) and (2, 5) give a box from (2, 1) to (4, 5).
    box.lowerBound = b2Vec2(std::min(pa.x, pb.x), std::min(pa.y, pb.y));
    box.upperBound = b2Vec2(std::max(pa.x, pb.x), std::max(pa.y, pb.y));
    // The broad phase's boxes hold each shape where its body is now, so no body's box here means no ray
    // inside this box can reach a body; the search stops at the first one.
    struct Finder : b2QueryCallback {
        const Transform* ignore = nullptr;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            // Returning true means "keep looking", so sensors and static shapes are passed over
            // without ending the search.
            if (f->IsSensor() || f->GetBody()->GetType() == b2_staticBody) return true;
            const Collider* c = ColliderOf(f);
            if (c == nullptr || (ignore && c->transform().IsChildOf(*ignore))) return true;
            found = true;
            return false;
        }
    } finder;
    finder.ignore = ignore;
    world_->QueryAABB(&finder, box);
    return finder.found;
}

// Takes the head of the sorted list, so of two colliders at the same distance the one with the
// lower serial wins.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                const QueryFilter& filter) {
    std::vector<RaycastHit> hits = RaycastAll(origin, direction, maxDistance, filter);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(const Vec3& center, float radius,
                                                   const QueryFilter& filter) {
    std::vector<Collider*> found;
    if (!(radius > 0.0f) || !Finite(center) || !std::isfinite(radius)) return found;
    BuildPendingFixtures();
    b2CircleShape circle;
    // The circle's centre is already in world coordinates, which is why the identity transform
    // goes with it in the box and overlap tests.
    circle.m_p = ground::ToPlane(center);
    circle.m_radius = radius;
    b2Transform identity;
    identity.SetIdentity();
    b2AABB box;
    circle.ComputeAABB(&box, identity, 0);
    struct Finder : b2QueryCallback {
        const QueryFilter* filter;
        const b2CircleShape* circle;
        const b2Transform* identity;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            if (!Passes(f, *filter)) return true;
            // The box query finds candidates by their bounds alone; this tests the real shapes, so
            // a circle near a box's corner does not count as touching it.
            if (!b2TestOverlap(circle, 0, f->GetShape(), 0, *identity, f->GetBody()->GetTransform()))
                return true;
            out->push_back(ColliderOf(f));
            return true;
        }
    } finder;
    finder.filter = &filter;
    finder.circle = &circle;
    finder.identity = &identity;
    finder.out = &found;
    world_->QueryAABB(&finder, box);
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->physicsSerial_ < y->physicsSerial_; });
    // std::unique removes neighbouring duplicates only, so it relies on the sort by serial just
    // before.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

}  // namespace citydrive
