#include "engine/physics/contact_recorder.h"

#include <box2d/box2d.h>

#include "engine/physics/collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/physics_world.h"

namespace citydrive {

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    auto* ca = reinterpret_cast<Collider*>(fa->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider*>(fb->GetUserData().pointer);
    if (!ca || !cb || ca->physicsSerial() == 0 || cb->physicsSerial() == 0) return;

    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 point = contact->GetManifold()->pointCount > 0
                       ? manifold.points[0]
                       : 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);

    const bool aFirst = ca->physicsSerial() < cb->physicsSerial();
    const b2Vec2 rel = aFirst ? vb - va : va - vb;
    const PhysicsWorld::PairKey key{aFirst ? ca->physicsSerial() : cb->physicsSerial(),
                                    aFirst ? cb->physicsSerial() : ca->physicsSerial(), false};
    const float height = (aFirst ? ca : cb)->transform().position().y;
    world_->began_.emplace(key,
                           PhysicsWorld::Touch{ground::FromPlane(rel), ground::FromPlane(point, height)});
}

}  // namespace citydrive
