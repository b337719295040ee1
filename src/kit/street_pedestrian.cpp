/*
 * Walks a pedestrian along a fixed route or, without one, from node to node of the sidewalk graph,
 * until it is run over. NextPoint chooses the point, WalkDirection turns it into a direction and a
 * distance, and FixedUpdate moves by them. Movement has two modes: with the body in the physics
 * world it sets a velocity, and simplified it moves the transform itself in larger, rarer steps.
 * Both modes share the target, the last direction and the cached heading, so switching between
 * them keeps the walk going.
 */
#include "kit/street_pedestrian.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/element_at.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/lane_node.h"
#include "kit/walk_around.h"

namespace citydrive {

namespace {
constexpr float kNodeSearchRadius = 25.0f;  // how far a pedestrian looks for its first sidewalk node, metres
constexpr float kBodyRadius = 0.35f;        // half a walker's width, metres
}  // namespace

void StreetPedestrian::Awake() {
    if (rigidbody == nullptr) rigidbody = GetComponent<Rigidbody>();
}

void StreetPedestrian::OnEnable() {
    // Taken away while it walked without its body, it comes back whole.
    if (body_.off()) Restore(0.0f);
}

// Gives the point to walk to and moves the target on once the present one is within reachDistance.
// A route takes precedence over the lane graph. False means there is nowhere to go for now; the
// next call tries again.
bool StreetPedestrian::NextPoint(Vec3& point) {
    const Vec3 here = transform().position();
    if (!route.empty()) {
        if (!InRange(route, currentPoint)) currentPoint = 0;
        GameObject* p = route[static_cast<size_t>(currentPoint)];
        if (p != nullptr &&
            kit::PlanarDistanceSquared(p->transform().position(), here) <= reachDistance * reachDistance) {
            // The route is a loop: with three points, index 2 is followed by 0.
            currentPoint = (currentPoint + 1) % static_cast<int32_t>(route.size());
            p = route[static_cast<size_t>(currentPoint)];
        }
        // An empty route entry is not skipped; the pedestrian waits while the index points at it.
        if (p == nullptr) return false;
        point = p->transform().position();
        return true;
    }
    // A target that is missing or switched off is replaced by the nearest node ahead, and only if
    // there is none by one behind.
    if (targetNode == nullptr || !targetNode->isActiveAndEnabled()) {
        const Vec3 forward = kit::Flat(transform().forward());
        targetNode = LaneNode::NearestAhead(here, forward, kNodeSearchRadius, true);
        if (targetNode == nullptr)
            targetNode = LaneNode::NearestAhead(here, -forward, kNodeSearchRadius, true);
    }
    if (targetNode == nullptr) return false;
    if (kit::PlanarDistanceSquared(targetNode->position(), here) <= reachDistance * reachDistance) {
        // People may turn back; they only avoid going straight back where they came from when there is
        // another way.
        const auto usable = [this](const LaneNode* n) {
            return n != nullptr && n->isActiveAndEnabled() && n != previousNode_;
        };
        int32_t ways = 0;
        for (const LaneNode* n : targetNode->next) ways += usable(n) ? 1 : 0;
        LaneNode* chosen = nullptr;
        if (ways > 0) {
            // The pick counts usable nodes only, so 1 skips the first usable one and takes the
            // second. A single way draws no random number.
            int32_t pick = ways == 1 ? 0 : gameObject().scene().engine().random().RangeInt(0, ways);
            for (LaneNode* n : targetNode->next) {
                if (!usable(n)) continue;
                if (pick-- == 0) {
                    chosen = n;
                    break;
                }
            }
        } else if (previousNode_ != nullptr && previousNode_->isActiveAndEnabled()) {
            // At a dead end, going back is the only way left.
            chosen = previousNode_;
        }
        if (chosen == nullptr) return false;
        previousNode_ = targetNode;
        targetNode = chosen;
    }
    point = targetNode->position();
    return true;
}

// A distance of -1 tells the caller that there is no point at all; a false result with a distance
// of 0 or more means it already stands on the point, where dividing by the distance would give no
// usable direction.
bool StreetPedestrian::WalkDirection(Vec3& direction, float& distance, Vec3* target) {
    Vec3 point;
    distance = -1.0f;
    if (!NextPoint(point)) return false;
    if (target != nullptr) *target = point;
    const Vec3 to = kit::Flat(point - transform().position());
    distance = glm::length(to);
    if (distance < 1e-4f) return false;
    direction = to / distance;
    return true;
}

float StreetPedestrian::Heading() {
    const Quat q = transform().rotation();
    // The heading is worked out again only if something has changed the rotation since it was last
    // cached.
    if (q != facing_) {
        heading_ = YawOf(q);
        facing_ = q;
        facingDirection_ = kit::DirectionOf(heading_);
    }
    return heading_;
}

void StreetPedestrian::Face(float heading) {
    transform().SetRotation(YawDegrees(heading));
    heading_ = heading;
    // Read back from the transform rather than reused, so that the comparison in Heading matches
    // what is really stored there.
    facing_ = transform().rotation();
    facingDirection_ = kit::DirectionOf(heading);
}

void StreetPedestrian::FixedUpdate() {
    if (runOver) return;
    if (body_.off()) {
        // Nobody sees it: it moves every few steps by as many steps' walk, and faces each new way at once.
        if (simpleCountdown_-- > 0) return;
        // With a stride of 1 and four steps between moves, the countdown restarts at 3: three
        // steps return early and the fourth moves by four steps' time.
        const int every = kit::kSimpleEverySteps * simpleStride_;
        simpleCountdown_ = every - 1;
        Vec3 direction, point;
        float distance = 0.0f;
        if (!WalkDirection(direction, distance, &point)) return;
        // Turns only for a new target point or when the rotation was changed from elsewhere;
        // otherwise the heading still fits the straight way.
        if (point != simplePoint_ || transform().rotation() != facing_) {
            Face(kit::HeadingOf(direction));
            simplePoint_ = point;
        }
        direction_ = direction;
        const float dt = Time::fixedDeltaTime() * static_cast<float>(every);
        // Limited to the distance left, so a long step cannot overshoot the point.
        const float step = std::min(std::max(0.0f, walkSpeed) * dt, distance);
        transform().SetPosition(transform().position() + direction * step);
        return;
    }
    if (rigidbody == nullptr) return;
    Vec3 direction;
    float distance = 0.0f;
    if (!WalkDirection(direction, distance, nullptr)) {
        if (distance < 0.0f) rigidbody->SetVelocity({0, 0, 0});  // nowhere to go; at its point it keeps on
        return;
    }
    // It steps round a vehicle standing in its way rather than shove it along.
    direction =
        walkAround_.Steer(gameObject().scene().engine().physics(), transform(), kBodyRadius, direction);
    // Kept so that Restore can give the returning body a velocity along the latest way.
    direction_ = direction;
    rigidbody->SetVelocity(direction * walkSpeed);
    // Face the way it walks, turning at most turnSpeed this step; facing it already takes no angles.
    const float heading = Heading();
    // This is the sine of the angle between facing and way. It is also zero when they are exactly
    // opposite, which the dot product rules out before the turn is skipped.
    const float across = facingDirection_.z * direction.x - facingDirection_.x * direction.z;
    if (std::fabs(across) < 1e-6f && glm::dot(facingDirection_, direction) > 0.0f) return;
    const float wanted = kit::HeadingOf(direction);
    const float step = turnSpeed * Time::fixedDeltaTime();
    const float turn = std::clamp(kit::WrapDegrees(wanted - heading), -step, step);
    if (turn != 0.0f) Face(heading + turn);
}

// Returns the mode it is in afterwards, which may differ from the one asked for: a pedestrian that
// is run over, disabled or without an active body keeps its physics.
bool StreetPedestrian::SetSimplified(bool simplified) {
    if (simplified == body_.off()) return simplified;
    if (!simplified) {
        Restore(walkSpeed);
        return false;
    }
    if (runOver || rigidbody == nullptr || !rigidbody->isActiveAndEnabled() || !isActiveAndEnabled())
        return false;
    body_.TurnOff(gameObject(), *rigidbody);
    // NaN compares unequal to every point, which forces that turn.
    simplePoint_ = Vec3{std::nanf(""), 0, 0};  // faces its way on its first move
    // The starting countdown depends on the position, so that a crowd simplified together does not
    // all move on the same step.
    simpleCountdown_ = kit::SimpleBeat(transform().position());
    return true;
}

void StreetPedestrian::Restore(float speed) {
    if (rigidbody != nullptr) body_.TurnOn(*rigidbody, direction_ * speed);
}

void StreetPedestrian::OnDisable() {
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
}

void StreetPedestrian::OnCollisionEnter(Collision& collision) {
    if (runOver || collision.rigidbody == nullptr) return;
    // Relative velocity counts, so what matters is how fast the two meet, not which of them was
    // moving.
    if (glm::length(collision.relativeVelocity) > runOverSpeed) RunOver();
}

void StreetPedestrian::RunOver() {
    if (runOver) return;
    // Set before anything else runs, so a repeated call returns at once and FixedUpdate stops
    // steering.
    runOver = true;
    // The body and its shapes return to the physics world, standing still, before the hook or
    // operation takes over.
    if (body_.off()) Restore(0.0f);
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
    if (runOverHook) {
        runOverHook(*this);
        return;
    }
    // The hook, when set, replaces this search. Otherwise the first other component with a
    // matching operation that takes no argument is called, and the rest are not.
    for (const auto& c : gameObject().components()) {
        if (c.get() == this || c->destroyed()) continue;
        const TypeInfo* info = c->typeInfo();
        const OperationInfo* op = info ? info->FindOperation(runOverOperation) : nullptr;
        if (op != nullptr && op->arg == ArgKind::None) {
            op->call(*c, OperationArg{});
            return;
        }
    }
    Log::Warningf("StreetPedestrian on \"{}\": run over, but no component here has an operation \"{}\"",
                  name(), runOverOperation);
}

// Walking resumes toward the kept target or route point; with the previous node forgotten, every
// active way on from the next node is open again.
void StreetPedestrian::Revive() {
    runOver = false;
    previousNode_ = nullptr;
}

CITYDRIVE_COMPONENT(StreetPedestrian) {
    using P = StreetPedestrian;
    type.Field("walkSpeed", &P::walkSpeed)
        .Field("turnSpeed", &P::turnSpeed)
        .Field("reachDistance", &P::reachDistance)
        .Field("runOverSpeed", &P::runOverSpeed)
        .Field("runOverOperation", &P::runOverOperation)
        .Field("route", &P::route)
        .Field("currentPoint", &P::currentPoint)
        .Field("targetNode", &P::targetNode)
        .Field("rigidbody", &P::rigidbody)
        .Operation("RunOver", &P::RunOver)
        .Operation("Revive", &P::Revive);
}

}  // namespace citydrive
