#pragma once
// The AI driver of a vehicle. Its status says who drives (see VehicleStatus); in AI and MissionAi it steers
// toward the route point at `currentWaypoint` and advances when it comes within `detectingDistance` of it
// (or when a trigger point tells it to); after the last point it starts again at 0, so routes loop.
//
// How each status drives (through the vehicle's car or bike driving component):
//   EmptyOff, EmptyOn  stands still: no throttle, brake held.
//   Player             leaves the inputs to the player.
//   MissionAi          drives its route at the cruising speed, slowing for sharp turns; it does not give way
//                      (a chased car must not stop for the police).
//   AI                 traffic: drives its route if it has one, otherwise the lane graph (LaneNode), choosing
//                      at each node one of the ways on that lies ahead, never one behind; it keeps its
//                      distance to the moving body ahead (a ray from its front) and stops well before the
//                      player's vehicle, the walking player or a pedestrian rather than hit them. It slows
//                      in time for the speed limit of the ways on from the node it drives to, and before it
//                      drives from a road's exit node into an intersection it asks the node's Junction
//                      (traffic lights, or one car at a time): told to wait, it stops at the line and asks
//                      again. At a dead end it stops. Held up for a few seconds behind something standing
//                      that is not itself waiting in line for a junction (a parked car, the player's
//                      vehicle, a car stuck in an intersection), it goes round it when the way beside is
//                      clear (see TrafficDetour).
//
// Far traffic (the traffic spawner decides, see SetSimplified) gives up its body: it follows the same lanes
// at its cruising speed, moved through its transform, without looking ahead, and takes its body back with
// the speed it has when it comes near again.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "kit/body_switch.h"
#include "kit/traffic_detour.h"
#include "kit/vehicle_status.h"

namespace citydrive {

class Rigidbody;
class Junction;
class LaneNode;
class VehicleDriving;

class AiDriving : public Component {
  public:
    VehicleStatus vehicleStatus =
        VehicleStatus::EmptyOff;                          ///< who drives now; set from `startStatus` on wake
    VehicleStatus startStatus = VehicleStatus::EmptyOff;  ///< scene data: status at wake ("AI" for traffic)
    float cruisingSpeed = 40.0f;                          ///< speed it holds on its route, km/h, default 40
    float currentSpeed = 0.0f;                            ///< speed over ground, km/h; read-only for others
    float detectingDistance = 6.0f;  ///< distance at which a route point counts as reached, metres, default 6
    std::vector<GameObject*> route;  ///< the points it follows, in order; default none
    int32_t currentWaypoint = 0;     ///< index into `route` of the point it drives to, default 0
    Rigidbody* rigidbody = nullptr;  ///< the vehicle's body; found on the object when left unset
    GameObject* entryTrigger = nullptr;  ///< the car's get-in volume; a mission may switch it; default none
    LaneNode* targetNode = nullptr;      ///< traffic without a route: the lane node it drives to; found ahead
                                         ///< when unset; default none
    float stopDistance = 3.0f;           ///< gap it keeps to a standing body ahead, metres, default 3
    float lookAheadTime =
        1.5f;  ///< traffic looks this far ahead at its speed (plus 4 m), seconds, default 1.5
    float obstacleDistance =
        -1.0f;  ///< gap to the body it gives way to this step, metres; -1 none; read-only

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;

    /// Sets the cruising speed (km/h) and the status in one call.
    void SetSpeedAndStatus(float speed, VehicleStatus status);
    /// Hands over a new route and starts it from its first point.
    void AssignRoute(const std::vector<GameObject*>& points);
    /// Drives to the next route point (back to the first after the last).
    void AdvanceToNextWaypoint();
    /// Starts the route again from its first point.
    void Restart();
    /// The route point it drives to, or null without a route.
    GameObject* CurrentWaypointObject() const;

    /// Stops and waits whatever the status (someone is getting in), or drives on again.
    void SetHeld(bool held) { held_ = held; }
    bool held() const { return held_; }

    /// Traffic far from the player: drives its lanes without a body (on), or takes its body back with its
    /// present speed (off). Only AI traffic without a route, not held, on a live body can go without one;
    /// returns whether it now does.
    bool SetSimplified(bool simplified);
    /// True while it drives without its body.
    bool simplified() const { return body_.off(); }
    /// Without its body, it moves once every `stride` times as many steps (as far each time); 1 by default.
    /// The spawner raises it for cars far beyond anyone's sight.
    void SetSimplifiedStride(int stride) { simpleStride_ = std::max(1, stride); }
    /// The junction that let it in and that it has not left yet; null when none.
    const Junction* enteredJunction() const { return entered_; }
    /// The exit node it last asked a junction at, or was let in from; null before the first.
    const LaneNode* askingFrom() const { return askingFrom_; }
    /// Whether its way on from that node turns left, across the oncoming lane (false while not yet chosen).
    bool turningLeft() const { return turningLeft_; }
    /// Seconds it has been held up behind something without moving, physics time (0 while it moves).
    float stuckSeconds() const { return stuckSeconds_; }
    /// Whether it stands in line for a junction: at the stop line told to wait, or behind a car that does.
    bool waitingInLine() const { return waitingAtLine_ || queued_; }
    /// Whether it is going round something standing in its way.
    bool goingRound() const { return detour_.active(); }

    void OnDisable() override;

  private:
    VehicleDriving* Driving();
    /// The point to drive to and the speed limit there (km/h); false when there is none. A point counts as
    /// reached within `reach` metres.
    bool NextGoal(Vec3& goal, float& limitKmh, float reach);
    /// Greatest speed (m/s) that keeps clear of what lies ahead.
    float ClearSpeed(float along);
    void Stand();
    /// Whether the junction at lane node `node` keeps it waiting; `gap` is left at the metres from its
    /// nose to the stop line.
    bool MustWaitAt(LaneNode& node, const Vec3& here, float& gap);
    /// Caps `limitKmh` for the ways on from the target node (braking in time) and, when it must wait
    /// there, for stopping at the line.
    void ApproachLimit(const Vec3& here, float& limitKmh);
    void LeaveJunction();
    /// Notes that it asks at (or enters from) exit node `from`, going on to `to` (null: not chosen yet).
    void NoteWay(const LaneNode& from, const LaneNode* to);
    float HalfLength();
    /// Traffic held up behind something standing honks now and then: a short blast after kHonkAfter
    /// seconds of waiting, again every kHonkEvery seconds while it still waits.
    void StepHorn(VehicleDriving& driving, bool blocked);
    /// AI traffic on its lanes, free to drive: what may go without a body.
    bool MaySimplify();
    /// One physics step without a body: along the lanes toward the goal at the speed the lane allows.
    void SimplifiedStep(VehicleDriving& driving);
    /// Gives the body back, moving at `speed` (m/s) along its heading.
    void Restore(float speed);

    bool held_ = false;
    static constexpr int kSenseEverySteps = 3;  ///< physics steps between looks ahead
    int senseCountdown_ = -1;                   ///< steps to the next look ahead; -1 before the first
    float clearSpeed_ = 1e9f;                   ///< speed the last look ahead allowed, m/s
    bool warnedNoWay_ = false;
    static constexpr float kHonkAfter = 2.5f;    ///< seconds stuck before the first blast
    static constexpr float kHonkEvery = 6.0f;    ///< seconds between blasts while still stuck
    static constexpr float kHonkSeconds = 0.4f;  ///< length of a blast
    float stuckSeconds_ = 0.0f;                  ///< time held up behind something, physics time
    VehicleDriving* driving_ = nullptr;          ///< looked up once, again when it goes
    BodySwitch body_;
    int simpleCountdown_ = 0;    ///< physics steps to its next move without a body
    int simpleStride_ = 1;       ///< moves without a body come this many times rarer, and go as much farther
    float simpleSpeed_ = 0.0f;   ///< speed along its heading without a body, m/s
    Vec3 simpleGoal_{0, 0, 0};   ///< the goal its heading was last turned to
    bool simpleFacing_ = false;  ///< the heading points at `simpleGoal_`
    Junction* entered_ = nullptr;           ///< the junction that let it in, until it is through
    LaneNode* enteredAt_ = nullptr;         ///< the exit node where it was let in
    LaneNode* crossingTo_ = nullptr;        ///< the node beyond the intersection it crosses to
    const LaneNode* askingFrom_ = nullptr;  ///< see askingFrom()
    bool turningLeft_ = false;              ///< see turningLeft()
    const LaneNode* notedWayOn_ = nullptr;  ///< the way on `turningLeft_` was worked out for
    const LaneNode* plannedAt_ = nullptr;   ///< the exit node whose way on it chose before reaching it
    LaneNode* plannedNext_ = nullptr;       ///< that way on (for junctions that ask the turn)
    float halfLength_ = -1.0f;              ///< half its length, metres; -1 before it is looked up
    float halfWidth_ = 1.0f;                ///< half its width, metres (looked up with the length)
    bool waitingAtLine_ = false;            ///< its junction told it to wait this step
    bool queued_ = false;                   ///< the last look ahead found a car waiting in line before it
    const GameObject* blocker_ = nullptr;   ///< what the last look ahead found nearest, standing; or null
    TrafficDetour detour_;
    float backingSeconds_ = 0.0f;  ///< left of backing away from what it stands nose to nose with
    static constexpr float kBackingSeconds = 1.5f;
    static constexpr float kTooCloseToSwing = 2.2f;  ///< nearer than this it backs away before going round, m
    /// Starts going round what it has stood behind long enough, when it may; see TrafficDetour.
    void ConsiderDetour();
};

}  // namespace citydrive
