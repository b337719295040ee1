#pragma once
// Which collider pairs touch, step by step, and the callbacks that follows from it.
//
// Box2D keeps its contacts for the solver; the game wants Unity-style events. After every Box2D step the
// world hands this module the contacts (and the kinematic bodies, see below), and it compares the pairs that
// touch now with those of the step before:
//   - a trigger pair (either side a sensor) that touched and no longer does: TriggerExit;
//   - a pair that touches now and did not: TriggerEnter, or CollisionEnter for a solid pair;
//   - a solid pair whose contact Box2D began and ended inside the step: CollisionEnter all the same (it hit);
//   - a trigger pair that touched before and still does: TriggerStay.
// They are queued exits first, then enters, then stays, each in pair order (by the colliders' enable
// serials), so a run is the same every time. Dispatch delivers the queue after the step, never from inside
// Box2D: the contact listener only records, through RecordBegin, the velocities at the moment a solid contact
// begins, before the solver changes them, and the colliders that took part (so a contact gone again by the
// end of the step is reported without looking its colliders up).
//
// Trigger overlaps are tested at the poses after the step, so a sensor answers for where things are now.
// Trigger pairs where neither side is a dynamic body (kinematic against static or kinematic) are invisible to
// Box2D, which only makes contacts when a dynamic body takes part; CollectKinematicOverlaps finds those, so
// kinematic cars and walkers still trip static trigger volumes. Solid kinematic-against-static contacts are
// not reported, as in other engines.
//
// A collider that leaves the world has its pairs forgotten (Forget): no exit. Each side's callbacks run only
// while both colliders are still the ones the pair was made with and still active and enabled.
#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/math.h"

class b2World;
class b2Body;

namespace citydrive {

class Collider;

/// Names a touching pair: the lower and higher enable serial of its colliders, and whether it is a trigger
/// pair (a sensor takes part) or a solid one.
struct ContactPairKey {
    uint64_t lower = 0;
    uint64_t higher = 0;
    bool trigger = false;
    auto operator<=>(const ContactPairKey&) const = default;
    bool Involves(uint64_t serial) const { return lower == serial || higher == serial; }
};

class ContactPairs {
  public:
    /// Velocity of one side relative to the other where they first touched.
    struct Touch {
        Vec3 relativeVelocity{0, 0, 0};  // of the higher-serial collider relative to the lower one
        Vec3 point{0, 0, 0};
    };

    /// Called by Box2D's contact listener inside the step: a solid contact between `a` and `b` began.
    void RecordBegin(Collider& a, Collider& b, const Touch& touch);
    /// Drops what the listener recorded for a step about to run.
    void ClearBegun() { began_.clear(); }

    /// After the step: the pairs Box2D's contacts make.
    void CollectContacts(b2World& world);
    /// After the step: trigger pairs of a kinematic body against static or kinematic shapes.
    void CollectKinematicOverlaps(b2World& world, b2Body& kinematic);
    /// Compares the collected pairs with the step before and queues the callbacks.
    void QueueChanges();

    /// Delivers the queued callbacks. A call from inside a callback does nothing.
    void Dispatch();
    /// A collider left the world: its pairs are forgotten without an exit.
    void Forget(uint64_t serial);

  private:
    struct Pair {
        Collider* a;  // lower serial
        Collider* b;
        uint64_t serialA;
        uint64_t serialB;
    };
    struct Begun {
        Pair pair;
        Touch touch;
    };
    enum class EventKind { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };
    struct Event {
        EventKind kind;
        Pair pair;
        Touch touch;
    };

    static Pair Ordered(Collider* a, Collider* b);
    static ContactPairKey KeyOf(const Pair& pair, bool trigger);
    static bool StillValid(const Pair& p);
    static void Deliver(const Event& e);

    std::map<ContactPairKey, Pair> touching_;     // as of the last step
    std::map<ContactPairKey, Pair> now_;          // being collected after a step
    std::map<ContactPairKey, Touch> firstTouch_;  // solid pairs touching without a recorded beginning
    std::map<ContactPairKey, Begun> began_;       // solid pairs Box2D started touching during the step
    std::vector<Event> events_;
    bool dispatching_ = false;
};

}  // namespace citydrive
