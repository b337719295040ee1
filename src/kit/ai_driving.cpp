#include "kit/ai_driving.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/element_at.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/junction.h"
#include "kit/lane_node.h"
#include "kit/speed_units.h"
#include "kit/street_pedestrian.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

namespace {
constexpr float kFullSteerAngle = 30.0f;    // heading error that asks for full steer, degrees
constexpr float kThrottleGain = 0.6f;       // throttle per m/s below the wanted speed
constexpr float kBrakeGain = 0.5f;          // brake per m/s above it
constexpr float kFollowGain = 0.8f;         // wanted speed per metre of gap beyond the kept distance, 1/s
constexpr float kPeopleMargin = 3.0f;       // extra gap kept before the player and pedestrians, metres
constexpr float kLaneSearchRadius = 40.0f;  // how far a car looks for its first lane node, metres
constexpr float kComfortBrake = 3.5f;       // deceleration it plans with for limits and stop lines, m/s^2
constexpr float kStopLineGap = 1.0f;        // its nose stops this far before the stop line, metres
constexpr float kPastTheLine = 0.5f;        // a nose this far over the line is in the intersection, metres
constexpr float kNoDetourBeforeJunction = 12.0f;  // no going round this close to a junction's line, m
constexpr float kClearOfCrossing =
    7.0f;                                // a tail this far from a junction's centre is out of its crossing, m
constexpr float kLeftTurnAngle = 20.0f;  // a way on this far left of the lane's heading turns left, degrees
}  // namespace

void AiDriving::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
    vehicleStatus = startStatus;
}

void AiDriving::OnEnable() {
    // Taken away while it drove without its body (the spawner does that to far cars), it comes back whole.
    if (body_.off()) Restore(0.0f);
    stuckSeconds_ = 0.0f;  // placed anew: what held it up before is not where it is now
    detour_.Cancel();
    blocker_ = nullptr;
    backingSeconds_ = 0.0f;
}

VehicleDriving* AiDriving::Driving() {
    if (driving_ == nullptr || driving_->destroyed()) driving_ = gameObject().GetComponent<VehicleDriving>();
    return driving_;
}

void AiDriving::Stand() {
    if (VehicleDriving* d = Driving()) {
        d->SetInputs(0.0f, 0.0f, 1.0f);
        d->hornInput = false;
    }
    stuckSeconds_ = 0.0f;
}

void AiDriving::StepHorn(VehicleDriving& driving, bool blocked) {
    if (!blocked) {
        stuckSeconds_ = 0.0f;
        driving.hornInput = false;
        return;
    }
    stuckSeconds_ += Time::fixedDeltaTime();
    const float sinceFirst = stuckSeconds_ - kHonkAfter;
    driving.hornInput = sinceFirst >= 0.0f && std::fmod(sinceFirst, kHonkEvery) < kHonkSeconds;
}

bool AiDriving::NextGoal(Vec3& goal, float& limitKmh, float reach) {
    const Vec3 here = transform().position();
    limitKmh = cruisingSpeed;
    if (!route.empty()) {
        if (!InRange(route, currentWaypoint)) {
            Log::Warningf(
                "AiDriving on \"{}\": currentWaypoint {} is outside its route of {} points; starting "
                "again at 0",
                name(), currentWaypoint, route.size());
            currentWaypoint = 0;
        }
        if (GameObject* point = CurrentWaypointObject();
            point && kit::PlanarDistanceSquared(point->transform().position(), here) <= reach * reach)
            AdvanceToNextWaypoint();
        GameObject* point = CurrentWaypointObject();
        if (point == nullptr) return false;
        goal = point->transform().position();
        return true;
    }
    if (vehicleStatus != VehicleStatus::AI) return false;
    if (targetNode == nullptr || !targetNode->isActiveAndEnabled())
        targetNode = LaneNode::NearestAhead(here, kit::Flat(transform().forward()), kLaneSearchRadius, false);
    float gap = 0.0f;
    if (targetNode != nullptr && kit::PlanarDistanceSquared(targetNode->position(), here) <= reach * reach &&
        !MustWaitAt(*targetNode, here, gap)) {
        // A way chosen while it asked the junction is the one it takes (the junction let it go for it).
        LaneNode* on =
            plannedAt_ == targetNode && plannedNext_ != nullptr && plannedNext_->isActiveAndEnabled()
                ? plannedNext_
                : nullptr;
        plannedAt_ = nullptr;
        if (on == nullptr)
            on = targetNode->ChooseNext(here, kit::Flat(transform().forward()),
                                        gameObject().scene().engine().random());
        // Past its node (it could not stop in time, or was pushed), the ways on may all lie behind the car:
        // it goes on as the lane does, from the node along the node's own heading.
        if (on == nullptr)
            on = targetNode->ChooseNext(targetNode->position(), kit::Flat(targetNode->transform().forward()),
                                        gameObject().scene().engine().random());
        if (on == nullptr && !warnedNoWay_) {
            Log::Warningf("AiDriving on \"{}\": lane node \"{}\" has no way on ahead; the car stops there",
                          name(), targetNode->name());
            warnedNoWay_ = true;
        }
        if (on == nullptr) return false;
        // Over the stop line: it is in the intersection, and cars crossing its way wait until it is through.
        if (Junction* junction = targetNode->junction;
            junction != nullptr && junction->isActiveAndEnabled()) {
            if (entered_ != junction) {
                LeaveJunction();
                NoteWay(*targetNode, on);
                junction->Enter(*this, targetNode->signalPhase);
                entered_ = junction;
                enteredAt_ = targetNode;
            }
            crossingTo_ = on;
        }
        targetNode = on;
    }
    if (targetNode == nullptr) return false;
    // Through once it drives on from the node beyond the intersection and its tail is out of the crossing
    // (that node lies close to it, and a car that turns reaches it still half across the oncoming way), or
    // once it is far from it (moved away).
    if (entered_ != nullptr) {
        const float fromCentre = kit::PlanarDistance(entered_->transform().position(), here);
        const bool drivenOn = targetNode != enteredAt_ && targetNode != crossingTo_;
        if ((drivenOn && fromCentre > kClearOfCrossing + HalfLength()) || fromCentre > entered_->radius)
            LeaveJunction();
    }
    goal = targetNode->position();
    if (targetNode->speedLimit > 0.0f) limitKmh = std::min(limitKmh, targetNode->speedLimit);
    ApproachLimit(here, limitKmh);
    return true;
}

float AiDriving::HalfLength() {
    if (halfLength_ < 0.0f) {
        halfLength_ = 2.0f;
        if (const auto* box = GetComponent<BoxCollider>()) {
            halfLength_ = std::fabs(box->size.z * transform().lossyScale().z) * 0.5f;
            halfWidth_ = std::fabs(box->size.x * transform().lossyScale().x) * 0.5f;
        }
    }
    return halfLength_;
}

bool AiDriving::MustWaitAt(LaneNode& node, const Vec3& here, float& gap) {
    gap = kit::PlanarDistance(here, node.position()) - HalfLength() - kStopLineGap;
    Junction* junction = node.junction;
    if (junction == nullptr || !junction->isActiveAndEnabled()) return false;
    if (entered_ == junction && enteredAt_ == &node) return false;
    // A light that gives oncoming traffic green together lets a car turning left wait for it: the car picks
    // its way on the first time it asks.
    if (junction->AsksTheTurn() && plannedAt_ != &node) {
        plannedAt_ = &node;
        plannedNext_ = node.ChooseNext(node.position(), kit::Flat(node.transform().forward()),
                                       gameObject().scene().engine().random());
    }
    NoteWay(node, plannedAt_ == &node ? plannedNext_ : nullptr);
    if (gap < -kPastTheLine) {
        // Its nose is over the line already (it could not stop, or was pushed): it is in, and drives on.
        if (entered_ != nullptr) LeaveJunction();
        junction->Enter(*this, node.signalPhase);
        entered_ = junction;
        enteredAt_ = &node;
        return false;
    }
    const float speed = std::max(0.0f, currentSpeed / kKmhPerMps);
    if (entered_ != nullptr && entered_ != junction) LeaveJunction();
    const JunctionAnswer answer = junction->MayEnter(*this, node.signalPhase, std::max(0.0f, gap), speed);
    if (answer == JunctionAnswer::Wait) return true;
    if (answer == JunctionAnswer::Entered) {
        entered_ = junction;
        enteredAt_ = &node;
    }
    return false;
}

void AiDriving::ApproachLimit(const Vec3& here, float& limitKmh) {
    const float distance = kit::PlanarDistance(here, targetNode->position());
    // In time for the slowest way on.
    for (const LaneNode* on : targetNode->next) {
        if (on == nullptr || on->speedLimit <= 0.0f) continue;
        const float v = on->speedLimit / kKmhPerMps;
        limitKmh = std::min(limitKmh, std::sqrt(v * v + 2.0f * kComfortBrake * distance) * kKmhPerMps);
    }
    float gap = 0.0f;
    if (!MustWaitAt(*targetNode, here, gap)) return;
    waitingAtLine_ = true;
    const float room = std::max(0.0f, gap);
    limitKmh = std::min(limitKmh, room < 0.3f ? 0.0f : std::sqrt(2.0f * kComfortBrake * room) * kKmhPerMps);
}

void AiDriving::NoteWay(const LaneNode& from, const LaneNode* to) {
    if (askingFrom_ == &from && notedWayOn_ == to) return;  // asked again every step on the way to the line
    askingFrom_ = &from;
    notedWayOn_ = to;
    turningLeft_ =
        to != nullptr && kit::SignedAngle(kit::Flat(from.transform().forward()),
                                          kit::Flat(to->position() - from.position())) < -kLeftTurnAngle;
}

void AiDriving::LeaveJunction() {
    if (entered_ != nullptr && !entered_->destroyed()) entered_->Leave(*this);
    entered_ = nullptr;
    enteredAt_ = nullptr;
    crossingTo_ = nullptr;
}

void AiDriving::OnDisable() {
    LeaveJunction();
    plannedAt_ = nullptr;
}

float AiDriving::ClearSpeed(float along) {
    obstacleDistance = -1.0f;
    PhysicsWorld& physics = gameObject().scene().engine().physics();
    Transform& t = transform();
    const Vec3 forward = glm::normalize(kit::Flat(t.forward()) + Vec3{0, 0, 1e-9f});
    const Vec3 right{forward.z, 0.0f, -forward.x};
    float halfLength = 2.0f, halfWidth = 1.0f;
    if (const auto* box = GetComponent<BoxCollider>()) {
        const Vec3 scale = t.lossyScale();
        halfLength = std::fabs(box->size.z * scale.z) * 0.5f;
        halfWidth = std::fabs(box->size.x * scale.x) * 0.5f;
    }
    const float reach = 4.0f + std::max(0.0f, along) * lookAheadTime;
    const Vec3 nose = t.position() + forward * (halfLength + 0.05f);
    const QueryFilter filter{false, &t.root()};
    float best = 1e9f;
    // Only bodies count, and most looks ahead find none in reach: one look at the bodies' boxes first.
    Vec3 lo = nose, hi = nose;
    for (const Vec3& corner : {nose + right * (halfWidth * 0.8f), nose - right * (halfWidth * 0.8f)}) {
        for (const Vec3& p : {corner, corner + forward * reach}) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (!physics.AnyBodyShapeIn(lo, hi, filter.ignore)) return best;
    const TrafficController* traffic = TrafficController::instance;
    blocker_ = nullptr;
    queued_ = false;
    const GameObject* nearest = nullptr;
    for (float side : {0.0f, -0.8f, 0.8f}) {
        auto hit = physics.Raycast(nose + right * (halfWidth * side), forward, reach, filter);
        if (!hit || hit->rigidbody() == nullptr) continue;  // streets and buildings are the lanes' business
        GameObject& other = hit->collider->transform().root().gameObject();
        if (&other == detour_.around()) continue;  // it is going round that one
        const bool person =
            other.GetComponent<StreetPedestrian>() != nullptr ||
            (traffic != nullptr && (&other == traffic->player || &other == traffic->DrivenVehicle()));
        const float keep = stopDistance + (person ? kPeopleMargin : 0.0f);
        const float speed = std::max(0.0f, hit->distance - keep) * kFollowGain;
        if (speed < best) {
            best = speed;
            obstacleDistance = hit->distance;
            nearest = &other;
        }
    }
    if (nearest != nullptr) {
        const auto* body = nearest->GetComponent<Rigidbody>();
        const Vec3 v = body ? body->velocity() : Vec3{0, 0, 0};
        if (glm::length(Vec2{v.x, v.z}) < 0.5f) blocker_ = nearest;
        const auto* ahead = nearest->GetComponent<AiDriving>();
        queued_ = ahead != nullptr && ahead != this && ahead->vehicleStatus == VehicleStatus::AI &&
                  ahead->waitingInLine();
    }
    return best;
}

bool AiDriving::MaySimplify() {
    // A car the game froze (its driving switched off) stays on its body, as does one without a driving
    // component to report its speed to.
    const VehicleDriving* driving = Driving();
    return vehicleStatus == VehicleStatus::AI && route.empty() && !held_ && isActiveAndEnabled() &&
           driving != nullptr && driving->isActiveAndEnabled();
}

bool AiDriving::SetSimplified(bool simplified) {
    if (simplified == body_.off()) return simplified;
    if (!simplified) {
        Restore(simpleSpeed_);
        return false;
    }
    if (!MaySimplify() || rigidbody == nullptr || !rigidbody->isActiveAndEnabled()) return false;
    VehicleDriving* driving = Driving();
    simpleSpeed_ = std::max(0.0f, driving->forwardSpeed);
    simpleFacing_ = false;
    simpleCountdown_ = kit::SimpleBeat(transform().position());
    body_.TurnOff(gameObject(), *rigidbody);
    detour_.Cancel();  // without its body it follows the lanes; what it went round is far behind it then
    backingSeconds_ = 0.0f;
    driving->SetMovedByDriver(true);
    obstacleDistance = -1.0f;
    return true;
}

void AiDriving::Restore(float speed) {
    if (rigidbody != nullptr) body_.TurnOn(*rigidbody, kit::Flat(transform().forward()) * speed);
    if (VehicleDriving* driving = Driving()) driving->SetMovedByDriver(false);
    // What lies ahead is unknown after a while without looking: look on the first step back.
    senseCountdown_ = 0;
}

void AiDriving::SimplifiedStep(VehicleDriving& driving) {
    stuckSeconds_ = 0.0f;  // nothing holds up a car without a body
    // Nobody sees it: it moves every few steps by as many steps' drive.
    if (simpleCountdown_-- > 0) return;
    const int every = kit::kSimpleEverySteps * simpleStride_;
    simpleCountdown_ = every - 1;
    const float dt = Time::fixedDeltaTime() * static_cast<float>(every);
    Vec3 goal;
    float limitKmh = cruisingSpeed;
    // Through each lane node rather than turning early as a steered car must: the lanes' polyline stays on
    // the road where a straight cut from well before a corner would not.
    // A long move reaches its node exactly (it stops there) rather than cut the corner to the next one.
    const bool going = NextGoal(goal, limitKmh, std::clamp(simpleSpeed_ * dt, 0.01f, detectingDistance));
    const Vec3 here = transform().position();
    const Vec3 to = going ? kit::Flat(goal - here) : Vec3{0, 0, 0};
    const float length = glm::length(to);
    const float wanted = length > 1e-4f ? std::max(0.0f, limitKmh) / kKmhPerMps : 0.0f;
    const float rate = wanted > simpleSpeed_ ? driving.acceleration : driving.brakeDeceleration;
    simpleSpeed_ = kit::MoveTowards(simpleSpeed_, wanted, std::max(0.0f, rate) * dt);
    if (length > 1e-4f) {
        const Vec3 direction = to / length;
        // Heading straight at the goal, the direction only changes with the goal: one turn per lane node.
        if (!simpleFacing_ || goal != simpleGoal_) {
            simpleGoal_ = goal;
            simpleFacing_ = true;
            transform().SetRotation(YawDegrees(kit::HeadingOf(direction)));
        }
        transform().SetPosition(here + direction * std::min(simpleSpeed_ * dt, length));
    }
    currentSpeed = simpleSpeed_ * kKmhPerMps;
    driving.forwardSpeed = simpleSpeed_;
    driving.lateralSpeed = 0.0f;
    driving.currentSpeed = currentSpeed;
    driving.isSkidding = false;
}

void AiDriving::FixedUpdate() {
    VehicleDriving* driving = Driving();
    if (body_.off()) {
        if (MaySimplify()) {
            SimplifiedStep(*driving);
            return;
        }
        Restore(simpleSpeed_);  // someone took the car over: it drives on its body again
    }
    if (rigidbody != nullptr) {
        const Vec3 v = rigidbody->velocity();
        currentSpeed = glm::length(Vec2{v.x, v.z}) * kKmhPerMps;
    }
    if (vehicleStatus == VehicleStatus::Player) return;
    if (held_ || (vehicleStatus != VehicleStatus::AI && vehicleStatus != VehicleStatus::MissionAi)) {
        Stand();
        return;
    }
    Vec3 goal;
    float limitKmh = cruisingSpeed;
    waitingAtLine_ = false;
    if (!NextGoal(goal, limitKmh, detectingDistance)) {
        detour_.Cancel();
        Stand();
        return;
    }
    if (driving == nullptr) return;
    // Going round something: along the passing line at a crawl, then back to the lanes' goal.
    if (vehicleStatus == VehicleStatus::AI &&
        detour_.Goal(transform().position(), Time::fixedDeltaTime(), goal))
        limitKmh = std::min(limitKmh, TrafficDetour::kPassSpeed * kKmhPerMps);

    Transform& t = transform();
    const Vec3 forward = kit::Flat(t.forward());
    const float angle = kit::SignedAngle(forward, goal - t.position());
    const float steer = std::clamp(angle / kFullSteerAngle, -1.0f, 1.0f);
    const float along = driving->forwardSpeed;
    float wanted =
        std::max(0.0f, limitKmh) / kKmhPerMps * std::clamp(1.0f - std::fabs(angle) / 150.0f, 0.35f, 1.0f);
    if (vehicleStatus == VehicleStatus::AI) {
        // Looking ahead takes three ray casts; traffic does it every few physics steps, each car on its own
        // beat (from where it stands, so a run repeats exactly), and keeps the last answer in between.
        if (senseCountdown_ < 0) {
            const Vec3 p = transform().position();
            // fmod keeps the beat defined for any position (a far or broken one would overflow an int).
            const float h = std::fabs(p.x * 7.0f + p.z * 13.0f);
            senseCountdown_ =
                std::isfinite(h) ? static_cast<int>(std::fmod(h, static_cast<float>(kSenseEverySteps))) : 0;
        }
        if (senseCountdown_-- == 0) {
            clearSpeed_ = ClearSpeed(along);
            senseCountdown_ = kSenseEverySteps - 1;
            ConsiderDetour();
        }
        wanted = std::min(wanted, clearSpeed_);
        StepHorn(*driving, clearSpeed_ < 0.5f && std::fabs(along) < 0.5f);
    } else {
        driving->hornInput = false;
    }

    if (backingSeconds_ > 0.0f && vehicleStatus == VehicleStatus::AI) {
        backingSeconds_ -= Time::fixedDeltaTime();
        driving->SetInputs(-0.5f, 0.0f, 0.0f);
        return;
    }
    // Never reverses but to back away from a knot: slower means braking.
    const float error = wanted - along;
    float throttle = error > 0.0f ? std::min(1.0f, error * kThrottleGain) : 0.0f;
    float brake = error < 0.0f ? std::min(1.0f, -error * kBrakeGain) : 0.0f;
    if (wanted < 0.05f) {
        throttle = 0.0f;
        brake = 1.0f;
    }
    driving->SetInputs(throttle, steer, brake);
}

void AiDriving::ConsiderDetour() {
    if (detour_.active() || blocker_ == nullptr || queued_ || waitingAtLine_ ||
        stuckSeconds_ < TrafficDetour::kAfterSeconds)
        return;
    HalfLength();
    PhysicsWorld& physics = gameObject().scene().engine().physics();
    Transform& t = transform();
    const auto* other = blocker_->GetComponent<AiDriving>();
    if (other != nullptr && other->vehicleStatus == VehicleStatus::AI) {
        // Two traffic cars stuck nose to nose (across each other's way in an intersection): each backs away
        // a little, when nothing stands behind it, and both drive on as their lanes lead.
        if (other->blocker_ != &gameObject() || obstacleDistance < 0.0f ||
            obstacleDistance >= kTooCloseToSwing)
            return;
        const Vec3 back = -glm::normalize(kit::Flat(t.forward()) + Vec3{0, 0, 1e-9f});
        const QueryFilter filter{false, &t.root()};
        if (!physics.Raycast(t.position() + back * (halfLength_ + 0.05f), back, 4.0f, filter)) {
            backingSeconds_ = kBackingSeconds;
            stuckSeconds_ = 0.0f;
        }
        return;
    }
    // Anything else standing in its lane (a parked car, the player's vehicle) it goes round on the oncoming
    // lane, on the road between intersections: near one, the crossing traffic's way is no place to swing
    // out into.
    if (entered_ != nullptr) return;
    if (targetNode != nullptr && targetNode->junction != nullptr &&
        kit::PlanarDistance(targetNode->position(), t.position()) < kNoDetourBeforeJunction)
        return;
    if (detour_.Start(physics, t, halfLength_, halfWidth_, *blocker_, std::max(0.0f, obstacleDistance),
                      false))
        stuckSeconds_ = 0.0f;
}

void AiDriving::SetSpeedAndStatus(float speed, VehicleStatus status) {
    cruisingSpeed = speed;
    vehicleStatus = status;
}

void AiDriving::AssignRoute(const std::vector<GameObject*>& points) {
    route = points;
    currentWaypoint = 0;
}

void AiDriving::AdvanceToNextWaypoint() {
    if (route.empty()) {
        currentWaypoint = 0;
        return;
    }
    currentWaypoint = currentWaypoint + 1 >= static_cast<int32_t>(route.size()) ? 0 : currentWaypoint + 1;
}

void AiDriving::Restart() {
    currentWaypoint = 0;
}

GameObject* AiDriving::CurrentWaypointObject() const {
    return ValueAt(route, currentWaypoint);
}

CITYDRIVE_COMPONENT(AiDriving) {
    using A = AiDriving;
    type.Field("startStatus", &A::startStatus)
        .Field("cruisingSpeed", &A::cruisingSpeed)
        .Field("detectingDistance", &A::detectingDistance)
        .Field("route", &A::route)
        .Field("currentWaypoint", &A::currentWaypoint)
        .Field("rigidbody", &A::rigidbody)
        .Field("entryTrigger", &A::entryTrigger)
        .Field("targetNode", &A::targetNode)
        .Field("stopDistance", &A::stopDistance)
        .Field("lookAheadTime", &A::lookAheadTime)
        .Operation("AdvanceToNextWaypoint", &A::AdvanceToNextWaypoint)
        .Operation("Restart", &A::Restart);
}

}  // namespace citydrive
