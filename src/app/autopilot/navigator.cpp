#include "app/autopilot/navigator.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/autopilot_controls.h"
#include "app/autopilot/obstacle_map.h"
#include "app/autopilot/path_finder.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "kit/ai_driving.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

namespace {

constexpr float kPi = 3.14159265f;
/// The route is planned again when its goal moved this far, metres.
constexpr float kGoalMoved = 4.0f;
/// A player moved this far within one frame was moved by the game, metres.
constexpr float kJump = 8.0f;
/// Distance kept to a body ahead beyond the vehicle's own half length, metres.
constexpr float kGapMargin = 5.0f;
/// Blocked this long by a body that does not move away, the autopilot pushes on (the stuck handling of
/// the steering backs out if it must), seconds; and for how long.
constexpr float kBlockedPatience = 2.5f;
constexpr float kPushOnTime = 4.0f;
/// Behind traffic that faces the same way outside an intersection (a queue at a red light) the autopilot
/// waits longer than a light's cycle before pushing on, seconds: that car waits for the way ahead, not for
/// us, and ramming it only wedges both.
constexpr float kQueuePatience = 40.0f;
/// Slower than this the vehicle crawls; crawling this long without getting nearer is a jam, not a red light
/// (a light's cycle in the city is 24 s), and the route is planned again round what stands, m/s and seconds.
constexpr float kCrawlSpeed = 1.5f;
constexpr float kJamPatience = 30.0f;
/// Two headings this close (cosine of the angle between them) count as the same way.
constexpr float kSameWay = 0.7f;
/// The vehicle steers at a point this far ahead along the line it follows, metres, and at least this many
/// seconds ahead at its speed: it keeps to its lane instead of drifting toward the far end of the street.
constexpr float kAimAhead = 8.0f;
constexpr float kAimAheadSeconds = 1.2f;
/// A vehicle further than this from the middle line of its street stands off its lanes (on the sidewalk,
/// at a stop), metres; it pulls out onto the street this far ahead before following it.
constexpr float kOffTheLanes = 4.5f;
constexpr float kPullOutAhead = 8.0f;
/// Speed while going round a walker, m/s.
constexpr float kPassSpeed = 7.0f;
/// A vehicle slower than this when a route is planned is planned round, m/s.
constexpr float kStandingSpeed = 0.5f;
/// A standing vehicle this near the goal is left off the map: it is what the goal is about (the vehicle to
/// get into) or a way round it would only lead past the goal, metres.
constexpr float kNearGoal = 8.0f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

Vec3 Direction(const Vec3& from, const Vec3& to) {
    const Vec3 d = Flat(to - from);
    const float length = std::hypot(d.x, d.z);
    return length > 1e-6f ? d / length : Vec3{0, 0, 0};
}

Vec3 RightOf(const Vec3& direction) {
    return {direction.z, 0.0f, -direction.x};
}

/// The point `ahead` metres beyond the foot of `here` on the line from `from` to `to`, `to` at the most.
Vec3 AimAlong(const Vec3& from, const Vec3& to, const Vec3& here, float ahead) {
    const Vec3 line = Flat(to - from);
    const float length = std::hypot(line.x, line.z);
    if (length < 1e-3f) return to;
    const Vec3 direction = line / length;
    const float along = std::clamp(glm::dot(Flat(here - from), direction), 0.0f, length) + ahead;
    return along >= length ? to : from + direction * along;
}

}  // namespace

void Navigator::Reset() {
    steering_.Reset();
    route_.clear();
    next_ = 0;
    planned_ = false;
    blockedTime_ = 0.0f;
    ignoreGapTime_ = 0.0f;
    walkerPass_.Reset();
}

std::vector<Vec3> Navigator::KeepRight(const Vec3& start, const std::vector<Vec3>& route, float offset) {
    std::vector<Vec3> out = route;
    if (offset == 0.0f) return out;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3& before = i == 0 ? start : route[i - 1];
        const Vec3 in = Direction(before, route[i]);
        const Vec3 onward = Direction(route[i], route[i + 1]);
        if (in == Vec3{0, 0, 0} || onward == Vec3{0, 0, 0}) continue;
        const Vec3 a = RightOf(in), b = RightOf(onward);
        // The corner of the two shifted streets lies along the bisector, further out the sharper the turn.
        const float scale = offset / std::max(0.3f, 1.0f + glm::dot(a, b));
        out[i] = route[i] + (a + b) * scale;
    }
    return out;
}

float Navigator::TurnSpeed(const Vec3& start, size_t index) const {
    if (index + 1 >= route_.size()) return cornerSpeed;
    const Vec3& before = index == 0 ? start : route_[index - 1];
    const Vec3 in = Direction(before, route_[index]);
    const Vec3 onward = Direction(route_[index], route_[index + 1]);
    const float angle = std::acos(std::clamp(glm::dot(in, onward), -1.0f, 1.0f));
    if (angle < 0.25f) return cruiseSpeed;
    const float share = std::min(1.0f, angle / (kPi / 2));
    return cruiseSpeed + (cornerSpeed - cruiseSpeed) * share;
}

std::vector<Vec3> Navigator::AroundObstacles(const Vec3& start, const std::vector<Vec3>& route,
                                             const ObstacleMap& obstacles, const ObstacleMap* fallback) {
    std::vector<Vec3> out;
    Vec3 from = start;
    for (const Vec3& point : route) {
        if (obstacles.Clear(from, point)) {
            out.push_back(point);
        } else {
            std::vector<Vec3> way = obstacles.FindWay(from, point);
            if (way.empty() && fallback != nullptr)
                way =
                    fallback->Clear(from, point) ? std::vector<Vec3>{point} : fallback->FindWay(from, point);
            if (way.empty()) way.push_back(point);  // no way round: straight, and the steering copes
            out.insert(out.end(), way.begin(), way.end());
        }
        from = point;
    }
    return out;
}

void Navigator::BlockStandingVehicles(ObstacleMap& map, GameObject& vehicle, const Vec3& goal) {
    for (VehicleDriving* other : vehicle.scene().FindObjectsOfType<VehicleDriving>()) {
        GameObject& car = other->gameObject();
        if (&car == &vehicle || StreetGraph::Distance(car.transform().position(), goal) < kNearGoal) continue;
        const Rigidbody* body = car.GetComponent<Rigidbody>();
        const BoxCollider* box = car.GetComponent<BoxCollider>();
        if (body == nullptr || !body->isActiveAndEnabled() || box == nullptr || !box->enabled()) continue;
        const Vec3 v = body->velocity();
        if (std::hypot(v.x, v.z) > kStandingSpeed) continue;
        map.BlockBox(*box, map.clearance());
    }
}

void Navigator::PullOut(const StreetGraph& graph, const Vec3& from) {
    // Only onto a way along the streets: a goal reached straight (on the same street, or nearer than any
    // node) is driven to straight.
    if (route_.size() < 2 || StreetGraph::Distance(from, route_.front()) < 2.0f * kPullOutAhead) return;
    const auto street = PathFinder::NearestStreet(graph, from);
    if (!street || street->offset < kOffTheLanes) return;
    Vec3 along = Direction(graph.node(street->from).position, graph.node(street->to).position);
    if (glm::dot(Flat(route_.front() - street->foot), along) < 0.0f) along = -along;
    route_.insert(route_.begin(), Flat(street->foot) + along * kPullOutAhead);
}

void Navigator::Plan(const StreetGraph& graph, const Vec3& from, const Vec3& to, bool driving,
                     GameObject& player) {
    route_ = PathFinder::Route(graph, from, to);
    if (driving) {
        PullOut(graph, from);
        route_ = KeepRight(from, route_, laneOffset);
    }
    if (driving && drivingObstacles_ != nullptr) {
        // A car left standing (by the player or in a jam) is driven round like a wall, not pushed along;
        // where standing cars close every way (parked across a gate) the way is the buildings' alone.
        // The copy reuses its cells from plan to plan: the map of a city is large.
        withVehicles_ = *drivingObstacles_;
        BlockStandingVehicles(withVehicles_, player, to);
        route_ = AroundObstacles(from, route_, withVehicles_, drivingObstacles_);
    } else if (!driving && walkingObstacles_ != nullptr) {
        route_ = AroundObstacles(from, route_, *walkingObstacles_);
    }
    next_ = 0;
    plannedGoal_ = to;
    plannedFrom_ = from;
    plannedDriving_ = driving;
    planned_ = true;
    steering_.Reset();
    bestDistance_ = StreetGraph::Distance(from, to);
    noHeadwayTime_ = slowTime_ = 0.0f;
    stuckAtPlan_ = 0;
}

bool Navigator::LostHeadway(float toGoal, float speed, float dt) {
    if (toGoal < bestDistance_ - 2.0f) {
        bestDistance_ = toGoal;
        noHeadwayTime_ = slowTime_ = 0.0f;
        stuckAtPlan_ = steering_.stuckCount();
        return false;
    }
    noHeadwayTime_ += dt;
    if (speed < kCrawlSpeed) slowTime_ += dt;
    // Wedged (the steering had to back out again and again), or crawling in a jam far longer than a red
    // light holds a queue: the plan from here drives round the vehicles that stand.
    return (noHeadwayTime_ > headwayPatience && steering_.stuckCount() - stuckAtPlan_ >= 2) ||
           slowTime_ > kJamPatience;
}

bool Navigator::InQueueBehind(const GameObject& body, const Vec3& forward) {
    const auto* ai = body.GetComponent<AiDriving>();
    // Inside an intersection it waits for what is in there, which may well be us.
    return ai != nullptr && ai->vehicleStatus == VehicleStatus::AI && ai->enteredJunction() == nullptr &&
           glm::dot(Direction({0, 0, 0}, body.transform().forward()), forward) > kSameWay;
}

Navigator::BodyAhead Navigator::LookAhead(GameObject& vehicle, const Vec3& forward, float speed,
                                          const GameObject* passing) {
    PhysicsWorld& physics = vehicle.scene().engine().physics();
    const float look = kGapMargin + 4.0f + std::max(0.0f, speed) * 2.0f;
    QueryFilter filter;
    filter.ignore = &vehicle.transform();
    const BoxCollider* box = vehicle.GetComponent<BoxCollider>();
    const Vec3 halfWidth = RightOf(forward) * (box != nullptr ? box->size.x * 0.5f : 1.0f);
    // Along the middle any body counts; along the flanks only walkers, who stroll where a vehicle's corner
    // would catch them and then hold it at their pace.
    float nearest = look;
    GameObject* walker = nullptr;
    bool queued = false;
    for (const float flank : {0.0f, -1.0f, 1.0f}) {
        const Vec3 origin = vehicle.transform().position() + halfWidth * flank;
        for (const RaycastHit& hit : physics.RaycastAll(origin, forward, look, filter)) {
            const Rigidbody* body = hit.rigidbody();
            if (body != nullptr && &body->gameObject() == passing) continue;  // being gone round
            GameObject* hitWalker = WalkerPass::WalkerOf(body);
            if (body != nullptr && (flank == 0.0f || hitWalker != nullptr) && hit.distance < nearest) {
                nearest = hit.distance;
                walker = hitWalker;
                queued = InQueueBehind(body->gameObject(), forward);
            }
            break;
        }
    }
    if (nearest >= look) return {cruiseSpeed, nullptr, false};
    return {std::sqrt(2.0f * gapDeceleration * std::max(0.0f, nearest - kGapMargin)), walker, queued};
}

void Navigator::KeepClear(GameObject& vehicle, const VehicleState& state, float speed, DriveGoal& drive,
                          std::optional<Vec3>& aim, float dt) {
    if (const std::optional<Vec3> round = walkerPass_.Aim(state.position, dt)) {
        drive.point = *round;
        aim.reset();
        drive.stop = false;
        drive.cruiseSpeed = std::min(drive.cruiseSpeed, kPassSpeed);
        drive.arriveSpeed = kPassSpeed;
    }
    // Never wait for ever on a body that waits for us.
    if (ignoreGapTime_ > 0.0f) {
        ignoreGapTime_ -= dt;
        return;
    }
    const BodyAhead ahead = LookAhead(vehicle, state.forward, state.forwardSpeed, walkerPass_.passing());
    walkerPass_.Follow(ahead.walker, state.position, drive.point,
                       drivingObstacles_ != nullptr ? &withVehicles_ : nullptr, dt);
    drive.cruiseSpeed = std::min(drive.cruiseSpeed, ahead.clearSpeed);
    if (ahead.clearSpeed < 1.0f && speed < 1.0f) {
        blockedTime_ += dt;
        if (blockedTime_ > (ahead.queued ? kQueuePatience : kBlockedPatience)) {
            blockedTime_ = 0.0f;
            ignoreGapTime_ = kPushOnTime;
        }
    } else {
        blockedTime_ = 0.0f;
    }
}

bool Navigator::Update(AutopilotControls& controls, const StreetGraph& graph, GameObject& player,
                       bool driving, const Destination& to, float dt) {
    const Vec3 here = Flat(player.transform().position());
    const Vec3 goal = Flat(to.point);
    if (!planned_ || driving != plannedDriving_ || StreetGraph::Distance(goal, plannedGoal_) > kGoalMoved ||
        StreetGraph::Distance(here, lastPosition_) > kJump)
        Plan(graph, here, goal, driving, player);
    lastPosition_ = here;
    if (route_.empty()) route_.push_back(goal);

    const float reach = driving ? reachDistance : walkReach;
    while (next_ + 1 < route_.size() && StreetGraph::Distance(here, route_[next_]) < reach) ++next_;
    const bool last = next_ + 1 >= route_.size();
    const Vec3 target = last ? goal : route_[next_];
    const float toGoal = StreetGraph::Distance(here, goal);

    if (!driving) {
        if (last && toGoal <= to.radius) {
            controls.Walk({0, 0});
            return true;
        }
        const Vec3 d = Direction(here, target);
        controls.Walk({d.x, d.z});
        return false;
    }

    const Rigidbody* body = player.GetComponent<Rigidbody>();
    const Vec3 velocity = body != nullptr ? Flat(body->velocity()) : Vec3{0, 0, 0};
    const Vec3 forward = Direction({0, 0, 0}, player.transform().forward());
    const float speed = std::hypot(velocity.x, velocity.z);
    VehicleState state;
    state.position = here;
    state.forward = forward;
    state.forwardSpeed = glm::dot(velocity, forward);

    if (last && toGoal <= to.radius && (!to.stop || speed <= stoppedSpeed)) {
        if (to.stop) {
            DriveCommand hold;
            hold.brake = 1.0f;
            controls.Drive(hold);
        }
        return true;
    }

    if (LostHeadway(toGoal, speed, dt)) {
        // Wedged somewhere (a parked car, a corner): plan afresh from here, the way round what the map knows.
        Plan(graph, here, goal, driving, player);
        return false;
    }

    DriveGoal drive;
    drive.point = target;
    drive.cruiseSpeed = cruiseSpeed;
    if (last) {
        drive.stop = to.stop;
        drive.arriveSpeed = to.passSpeed;
        steering_.stopRadius = std::max(0.5f, to.radius * 0.6f);
    } else {
        drive.arriveSpeed = TurnSpeed(here, next_);
    }
    std::optional<Vec3> aim = AimAlong(next_ == 0 ? plannedFrom_ : route_[next_ - 1], target, here,
                                       std::max(kAimAhead, speed * kAimAheadSeconds));

    KeepClear(player, state, speed, drive, aim, dt);
    controls.Drive(steering_.Drive(state, drive, dt, aim));
    return false;
}

}  // namespace citydrive
