/*
 * Turns a new Box2D contact between two solid colliders into one touch, a relative velocity and a
 * world point, and hands it to the shared pair store.
 */
#include "engine/physics/contact_recorder.h"

#include <box2d/box2d.h>

#include "engine/physics/collider.h"
#include "engine/physics/contact_pairs.h"
#include "engine/physics/fixture_collider.h"
#include "engine/physics/ground_plane.h"

namespace citydrive {

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider* ca = ColliderOf(fa);
    Collider* cb = ColliderOf(fb);
    if (!ca || !cb || ca->physicsSerial() == 0 || cb->physicsSerial() == 0) return;

    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    // A manifold without points leaves points[0] unset, so the midpoint between the two bodies
    // stands in.
    b2Vec2 point = contact->GetManifold()->pointCount > 0
                       ? manifold.points[0]
                       : 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
    const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
    const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(point);

    const bool aFirst = ca->physicsSerial() < cb->physicsSerial();
    // Velocity of the higher serial seen from the lower, whichever fixture Box2D calls A: serials
    // 3 and 7 give v7 - v3.
    const b2Vec2 rel = aFirst ? vb - va : va - vb;
    const float height = (aFirst ? ca : cb)->transform().position().y;
    pairs_->RecordBegin(*ca, *cb,
                        ContactPairs::Touch{ground::FromPlane(rel), ground::FromPlane(point, height)});
}

}  // namespace citydrive
