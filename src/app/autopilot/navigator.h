#pragma once
// Takes the player to a point, the way a player would: in a vehicle along the streets (A* over the street
// graph, then straight to the point), keeping to the right-hand side of the street, slowing for corners and
// for bodies ahead; on foot walking the same way. Where a straight piece off the streets would run into a
// building (a goal down an alley, a start inside a block) that piece follows a way round the buildings
// instead (ObstacleMap). It only ever sets the controls.
//
// A walker in the way (goals on the pavement put the vehicle on the sidewalks) is passed to one side after a
// moment behind it (WalkerPass), not followed at walking pace. A vehicle standing off its lanes (at a stop on
// the sidewalk) first pulls out onto the street instead of driving along the pavement.
//
// The route is planned again when the point moves, when the player is moved by the game (a mission placing
// the player at its start) and when the player changes between walking and driving, and when a vehicle makes
// no headway for a while, stuck again and again (wedged against a parked car).
#include <optional>
#include <vector>

#include "app/autopilot/obstacle_map.h"
#include "app/autopilot/steering_controller.h"
#include "app/autopilot/street_graph.h"
#include "app/autopilot/walker_pass.h"
#include "engine/math.h"

namespace citydrive {

class AutopilotControls;
class GameObject;

/// How to reach a point.
struct Destination {
    Vec3 point{0, 0, 0};     ///< where to go
    bool stop = true;        ///< halt there (speed at most 1 m/s); otherwise pass through, default true
    float radius = 1.0f;     ///< counts as arrived within this distance, metres, default 1
    float passSpeed = 8.0f;  ///< speed through a point that is passed, m/s, default 8
};

class Navigator {
  public:
    float cruiseSpeed = 14.0f;     ///< speed on open streets, m/s, default 14
    float cornerSpeed = 5.0f;      ///< speed through a right-angle turn, m/s, default 5
    float laneOffset = 2.0f;       ///< metres right of the street's middle the route keeps, default 2
    float reachDistance = 6.0f;    ///< a street point this close counts as passed, metres, default 6
    float walkReach = 1.0f;        ///< the same on foot, metres, default 1
    float gapDeceleration = 5.0f;  ///< braking allowed for a body ahead, m/s², default 5
    float stoppedSpeed = 1.0f;     ///< at most this counts as standing, m/s (the goals' test), default 1
    float headwayPatience =
        10.0f;  ///< seconds without getting 2 m nearer before going back to the streets, default 10

    /// Sets this frame's controls toward `to`. `player` is the object the player is (the vehicle driven or
    /// the character); `driving` says which. Returns true once arrived (and, for a stop, standing).
    bool Update(AutopilotControls& controls, const StreetGraph& graph, GameObject& player, bool driving,
                const Destination& to, float dt);
    /// Forgets the route and the steering's history.
    void Reset();
    /// The buildings to plan round, for vehicles and on foot (either may be null: straight pieces then).
    void SetObstacles(const ObstacleMap* driving, const ObstacleMap* walking) {
        drivingObstacles_ = driving;
        walkingObstacles_ = walking;
    }

    const std::vector<Vec3>& route() const { return route_; }
    const SteeringController& steering() const { return steering_; }
    SteeringController& steering() { return steering_; }

    /// The route shifted `offset` metres to the right of the direction of travel, the end points kept: each
    /// inner corner moves along the bisector so both streets keep the offset.
    static std::vector<Vec3> KeepRight(const Vec3& start, const std::vector<Vec3>& route, float offset);
    /// `route` from `start` with every straight piece that `obstacles` blocks replaced by a way round; a
    /// piece with no way round takes the way `fallback` (a map with less on it) gives, if any.
    static std::vector<Vec3> AroundObstacles(const Vec3& start, const std::vector<Vec3>& route,
                                             const ObstacleMap& obstacles,
                                             const ObstacleMap* fallback = nullptr);
    /// Blocks on `map` (grown by its clearance) every vehicle of the scene but `vehicle` that stands still,
    /// but those near `goal`.
    static void BlockStandingVehicles(ObstacleMap& map, GameObject& vehicle, const Vec3& goal);
    /// Speed wanted through route point `index` from the turn there.
    float TurnSpeed(const Vec3& start, size_t index) const;

  private:
    void Plan(const StreetGraph& graph, const Vec3& from, const Vec3& to, bool driving, GameObject& player);
    /// Puts a point on the street ahead at the front of a route along the streets when `from` lies off their
    /// lanes.
    void PullOut(const StreetGraph& graph, const Vec3& from);

    /// Tracks the headway toward the goal; true when the vehicle should plan its way again from here (wedged,
    /// or stuck in a jam).
    bool LostHeadway(float toGoal, float speed, float dt);
    /// The nearest body ahead of `vehicle` but `passing`: the lowest speed that keeps clear of it, m/s
    /// (cruise when nothing is there), the walker it is, if it is one, and whether it is traffic going our
    /// way.
    struct BodyAhead {
        float clearSpeed = 0.0f;
        GameObject* walker = nullptr;
        bool queued = false;
    };
    /// Whether `body` is traffic heading the way `forward` points, outside an intersection: what it waits for
    /// lies ahead of it (a red light, the queue before it).
    static bool InQueueBehind(const GameObject& body, const Vec3& forward);
    BodyAhead LookAhead(GameObject& vehicle, const Vec3& forward, float speed, const GameObject* passing);
    /// Sets `drive` (and the `aim` steered at) to keep clear of what is ahead: slower behind a body, round a
    /// walker, and on past a body that does not move away.
    void KeepClear(GameObject& vehicle, const VehicleState& state, float speed, DriveGoal& drive,
                   std::optional<Vec3>& aim, float dt);

    const ObstacleMap* drivingObstacles_ = nullptr;
    const ObstacleMap* walkingObstacles_ = nullptr;
    ObstacleMap withVehicles_;  ///< the driving map with the vehicles standing at the last plan
    SteeringController steering_;
    WalkerPass walkerPass_;
    std::vector<Vec3> route_;
    size_t next_ = 0;
    Vec3 plannedGoal_{0, 0, 0};
    Vec3 plannedFrom_{0, 0, 0};
    Vec3 lastPosition_{0, 0, 0};
    bool planned_ = false;
    bool plannedDriving_ = false;
    float blockedTime_ = 0.0f;
    float bestDistance_ = 0.0f;
    float noHeadwayTime_ = 0.0f;
    float slowTime_ = 0.0f;  ///< seconds crawling since the vehicle last got nearer
    int stuckAtPlan_ = 0;
    float ignoreGapTime_ = 0.0f;
};

}  // namespace citydrive
