#pragma once
// Where lanes meet: what a traffic car asks before it drives from the exit node of its road into the
// intersection. A TrafficLight answers from its cycle, a GiveWayJunction lets one car through at a time; both
// keep cars from crossing approaches out of the intersection while one is in it. The exit nodes name their
// junction (LaneNode::junction); the player's car asks nobody. Each car in it is kept with the exit node it
// came from and whether it turns left, for lights that give opposite approaches green together.
#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace citydrive {

class AiDriving;
class LaneNode;

/// A junction's answer to a car at its stop line.
enum class JunctionAnswer {
    Wait,     ///< stop at the line and ask again
    Go,       ///< drive on and ask again (the answer may change before the line)
    Entered,  ///< drive in: the car holds its place in the intersection until it calls Leave
};

class Junction : public Component {
  public:
    float radius = 20.0f;  ///< a car farther than this from the centre no longer counts as in it, metres,
                           ///< default 20

    /// What `car`, `distance` metres before the stop line of approach `phase` and moving at `speed` m/s,
    /// is to do now.
    virtual JunctionAnswer MayEnter(const AiDriving& car, int32_t phase, float distance, float speed) = 0;
    /// Records `car` as in the intersection, on approach `phase` (a car passing its stop line is in, whatever
    /// it was told before).
    JunctionAnswer Enter(const AiDriving& car, int32_t phase);
    /// `car` is through the intersection (or gone): its place is free again.
    void Leave(const AiDriving& car);
    /// The cars in the intersection now (those that entered and are still in it).
    size_t CarsInside() const;

    /// Whether the way a car goes on matters to this junction's answer: when it does, traffic chooses that
    /// way before it asks (AiDriving::turningLeft says which it is).
    virtual bool AsksTheTurn() const { return false; }

    void OnDisable() override { inside_.clear(); }

  protected:
    /// Whether a car of another approach than `phase` (any car other than `car` when `phase` < 0) is in it.
    bool CrossTrafficInside(const AiDriving& car, int32_t phase) const;
    /// Whether a car of the same `phase` that came in from another exit node (the oncoming road) is in it,
    /// and it or `car` turns left across the other's way.
    bool OncomingTurnInside(const AiDriving& car, int32_t phase) const;

  private:
    struct Inside {
        const AiDriving* car;
        int32_t phase;
        const LaneNode* from;  ///< the exit node it came in from
        bool turnsLeft;
    };
    bool StillInside(const Inside& entry) const;
    std::vector<Inside> inside_;
};

}  // namespace citydrive
