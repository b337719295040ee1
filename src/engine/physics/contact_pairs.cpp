/*
 * Turns Box2D's contacts into enter, stay and exit callbacks by comparing the pairs that touch
 * after a step with those of the step before. RecordBegin fills began_ during the step; afterwards
 * CollectContacts must run before CollectKinematicOverlaps, because it empties now_ and the other
 * adds to it. QueueChanges then turns the differences into events_ and makes now_ the new
 * touching_, and Dispatch delivers. Enable serials give a pair its identity and order, with the
 * collider pointers carried beside them.
 */
#include "engine/physics/contact_pairs.h"

#include <box2d/box2d.h>

#include <utility>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixture_collider.h"
#include "engine/physics/ground_plane.h"
#include "engine/physics/rigidbody.h"

namespace citydrive {

namespace {

/// Calls `fn` on every live component of the collider's object and, when the collider belongs to a body on
/// another object, of that object too.
template <class F>
void ForReceivers(Collider& self, F&& fn) {
    // Both receivers are fixed before the first callback, and the body's object is added only if
    // it differs, so no component is called twice for one event.
    GameObject* objects[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        const auto& comps = o->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i].get();
            if (comp->isActiveAndEnabled()) fn(*comp);
        }
    }
}

}  // namespace

ContactPairs::Pair ContactPairs::Ordered(Collider* a, Collider* b) {
    // Serials 7 and 3 become 3 and 7 whichever way round they arrive, so a pair has a single key.
    if (a->physicsSerial() > b->physicsSerial()) std::swap(a, b);
    return Pair{a, b, a->physicsSerial(), b->physicsSerial()};
}

ContactPairKey ContactPairs::KeyOf(const Pair& pair, bool trigger) {
    return ContactPairKey{pair.serialA, pair.serialB, trigger};
}

void ContactPairs::RecordBegin(Collider& a, Collider& b, const Touch& touch) {
    const Pair pair = Ordered(&a, &b);
    // emplace keeps an existing entry, so a pair that begins twice in one step reports its first
    // touch.
    began_.emplace(KeyOf(pair, false), Begun{pair, touch});
}

void ContactPairs::CollectContacts(b2World& world) {
    now_.clear();
    firstTouch_.clear();
    for (b2Contact* contact = world.GetContactList(); contact; contact = contact->GetNext()) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (!a || !b) continue;
        const bool trigger = fa->IsSensor() || fb->IsSensor();
        bool touching;
        // Box2D sets IsTouching before the solver moves the bodies, so for sensors the shapes are
        // tested again.
        if (trigger) {
            touching = b2TestOverlap(fa->GetShape(), contact->GetChildIndexA(), fb->GetShape(),
                                     contact->GetChildIndexB(), fa->GetBody()->GetTransform(),
                                     fb->GetBody()->GetTransform());
        } else {
            touching = contact->IsTouching() && contact->IsEnabled();
        }
        if (!touching) continue;
        // The fixtures are swapped along with the colliders, so that rel below is the higher
        // serial's velocity minus the lower's: serial 3 at rest and serial 7 moving at 5 give 5.
        if (a->physicsSerial() > b->physicsSerial()) {
            std::swap(a, b);
            std::swap(fa, fb);
        }
        const Pair pair{a, b, a->physicsSerial(), b->physicsSerial()};
        const ContactPairKey key = KeyOf(pair, trigger);
        now_.emplace(key, pair);
        if (!trigger && !touching_.count(key) && !began_.count(key)) {
            // Touching without a recorded beginning (a rebuilt shape, say): take the velocities as they are.
            b2WorldManifold manifold;
            contact->GetWorldManifold(&manifold);
            // The world manifold's points are filled only when the contact has some.
            const b2Vec2 point =
                contact->GetManifold()->pointCount > 0 ? manifold.points[0] : fa->GetBody()->GetPosition();
            const b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(point) -
                               fa->GetBody()->GetLinearVelocityFromWorldPoint(point);
            firstTouch_.emplace(
                key, Touch{ground::FromPlane(rel), ground::FromPlane(point, a->transform().position().y)});
        }
    }
}

void ContactPairs::CollectKinematicOverlaps(b2World& world, b2Body& kinematic) {
    struct Finder : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::map<ContactPairKey, Pair>* out = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            b2Body* sb = self->GetBody();
            // Box2D makes its own contacts whenever a dynamic body takes part.
            if (ob == sb || ob->GetType() == b2_dynamicBody) return true;
            if (!self->IsSensor() && !other->IsSensor()) return true;
            Collider* a = ColliderOf(self);
            Collider* b = ColliderOf(other);
            if (!a || !b) return true;
            if (!b2TestOverlap(self->GetShape(), 0, other->GetShape(), 0, sb->GetTransform(),
                               ob->GetTransform()))
                return true;
            // Two kinematic bodies find each other from both sides; the shared key stores the pair
            // once.
            const Pair pair = Ordered(a, b);
            out->emplace(KeyOf(pair, true), pair);
            return true;
        }
    } finder;
    finder.out = &now_;
    for (b2Fixture* f = kinematic.GetFixtureList(); f; f = f->GetNext()) {
        finder.self = f;
        // The query compares bounding boxes, so it can report near misses; ReportFixture drops
        // them with its exact overlap test.
        world.QueryAABB(&finder, f->GetAABB(0));
    }
}

void ContactPairs::QueueChanges() {
    events_.clear();
    for (const auto& [key, pair] : touching_)
        if (key.trigger && !now_.count(key)) events_.push_back({EventKind::TriggerExit, pair, {}});
    // Enters come from both now_ and began_; this map merges them into pair order, so a brief hit
    // between 2 and 9 still precedes a lasting one between 3 and 4.
    std::map<ContactPairKey, Event> enters;
    for (const auto& [key, pair] : now_) {
        // The trigger flag is part of the key, so a pair that changes from solid to sensor enters
        // anew.
        if (touching_.count(key)) continue;
        if (key.trigger) {
            enters.emplace(key, Event{EventKind::TriggerEnter, pair, {}});
        } else {
            auto began = began_.find(key);
            // firstTouch_ has an entry when began_ has none, because CollectContacts stores one
            // for such new solid pairs.
            const Touch touch = began != began_.end() ? began->second.touch : firstTouch_[key];
            enters.emplace(key, Event{EventKind::CollisionEnter, pair, touch});
        }
    }
    for (const auto& [key, begun] : began_) {
        if (now_.count(key) || touching_.count(key)) continue;
        enters.emplace(key, Event{EventKind::CollisionEnter, begun.pair, begun.touch});
    }
    for (auto& [key, e] : enters) events_.push_back(e);
    for (const auto& [key, pair] : now_)
        if (key.trigger && touching_.count(key)) events_.push_back({EventKind::TriggerStay, pair, {}});
    // A moved-from map has unspecified contents, hence the clear that follows.
    touching_ = std::move(now_);
    now_.clear();
    firstTouch_.clear();
    began_.clear();
}

// Leaves events_ alone: a queued event for this collider fails the serial check in StillValid.
void ContactPairs::Forget(uint64_t serial) {
    std::erase_if(touching_, [serial](const auto& kv) { return kv.first.Involves(serial); });
    std::erase_if(began_, [serial](const auto& kv) { return kv.first.Involves(serial); });
}

// A collider queued with serial 12 and enabled again as 15 no longer matches, so its old event is
// dropped.
bool ContactPairs::StillValid(const Pair& p) {
    return p.a->physicsSerial() == p.serialA && p.b->physicsSerial() == p.serialB &&
           p.a->isActiveAndEnabled() && p.b->isActiveAndEnabled();
}

void ContactPairs::Deliver(const Event& e) {
    Collider& a = *e.pair.a;
    Collider& b = *e.pair.b;
    switch (e.kind) {
        case EventKind::TriggerEnter:
            ForReceivers(a, [&](Component& c) { c.OnTriggerEnter(b); });
            // The callbacks on a's side may have disabled either collider, so the pair is checked
            // again before b's side hears of it.
            if (StillValid(e.pair)) ForReceivers(b, [&](Component& c) { c.OnTriggerEnter(a); });
            break;
        case EventKind::TriggerStay:
            ForReceivers(a, [&](Component& c) { c.OnTriggerStay(b); });
            if (StillValid(e.pair)) ForReceivers(b, [&](Component& c) { c.OnTriggerStay(a); });
            break;
        case EventKind::TriggerExit:
            ForReceivers(a, [&](Component& c) { c.OnTriggerExit(b); });
            if (StillValid(e.pair)) ForReceivers(b, [&](Component& c) { c.OnTriggerExit(a); });
            break;
        case EventKind::CollisionEnter: {
            Collision forA{&b, b.attachedRigidbody(), e.touch.relativeVelocity, e.touch.point};
            ForReceivers(a, [&](Component& c) { c.OnCollisionEnter(forA); });
            if (!StillValid(e.pair)) break;
            // Seen from b the motion is reversed: 5 for a becomes -5 here.
            Collision forB{&a, a.attachedRigidbody(), -e.touch.relativeVelocity, e.touch.point};
            ForReceivers(b, [&](Component& c) { c.OnCollisionEnter(forB); });
            break;
        }
    }
}

void ContactPairs::Dispatch() {
    if (dispatching_) return;
    dispatching_ = true;
    // Iterating over a local list keeps the loop intact if a callback leads to events_ being
    // changed.
    const std::vector<Event> events = std::move(events_);
    events_.clear();
    for (const Event& e : events)
        if (StillValid(e.pair)) Deliver(e);
    dispatching_ = false;
}

}  // namespace citydrive
