#include "kit/street_pedestrian.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/lane_node.h"

namespace citydrive {

namespace {
constexpr float kNodeSearchRadius = 25.0f;  // how far a pedestrian looks for its first sidewalk node, metres
}

void StreetPedestrian::Awake() {
    if (rigidbody == nullptr) rigidbody = GetComponent<Rigidbody>();
}

bool StreetPedestrian::NextPoint(Vec3& point) {
    const Vec3 here = transform().position();
    if (!route.empty()) {
        if (currentPoint < 0 || currentPoint >= static_cast<int32_t>(route.size())) currentPoint = 0;
        GameObject* p = route[static_cast<size_t>(currentPoint)];
        if (p != nullptr && kit::PlanarDistance(p->transform().position(), here) <= reachDistance) {
            currentPoint = (currentPoint + 1) % static_cast<int32_t>(route.size());
            p = route[static_cast<size_t>(currentPoint)];
        }
        if (p == nullptr) return false;
        point = p->transform().position();
        return true;
    }
    const Vec3 forward = kit::Flat(transform().forward());
    if (targetNode == nullptr || !targetNode->isActiveAndEnabled()) {
        targetNode = LaneNode::NearestAhead(here, forward, kNodeSearchRadius, true);
        if (targetNode == nullptr)
            targetNode = LaneNode::NearestAhead(here, -forward, kNodeSearchRadius, true);
    }
    if (targetNode == nullptr) return false;
    if (kit::PlanarDistance(targetNode->position(), here) <= reachDistance) {
        // People may turn back; they only avoid going straight back where they came from when there is
        // another way.
        Random& random = gameObject().scene().engine().random();
        std::vector<LaneNode*> ways;
        for (LaneNode* n : targetNode->next)
            if (n != nullptr && n->isActiveAndEnabled() && n != previousNode_) ways.push_back(n);
        if (ways.empty() && previousNode_ != nullptr && previousNode_->isActiveAndEnabled())
            ways.push_back(previousNode_);
        if (ways.empty()) return false;
        previousNode_ = targetNode;
        targetNode = ways.size() == 1
                         ? ways.front()
                         : ways[static_cast<size_t>(random.RangeInt(0, static_cast<int32_t>(ways.size())))];
    }
    point = targetNode->position();
    return true;
}

void StreetPedestrian::FixedUpdate() {
    if (runOver || rigidbody == nullptr) return;
    Vec3 point;
    if (!NextPoint(point)) {
        rigidbody->SetVelocity({0, 0, 0});
        return;
    }
    const Vec3 to = kit::Flat(point - transform().position());
    const float length = glm::length(to);
    if (length < 1e-4f) return;
    const Vec3 direction = to / length;
    rigidbody->SetVelocity(direction * walkSpeed);
    // Face the way it walks, turning at most turnSpeed this step.
    const float heading = YawOf(transform().rotation());
    const float wanted = kit::HeadingOf(direction);
    const float step = turnSpeed * Time::fixedDeltaTime();
    const float turn = std::clamp(kit::WrapDegrees(wanted - heading), -step, step);
    transform().SetRotation(YawDegrees(heading + turn));
}

void StreetPedestrian::OnDisable() {
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
}

void StreetPedestrian::OnCollisionEnter(Collision& collision) {
    if (runOver || collision.rigidbody == nullptr) return;
    if (glm::length(collision.relativeVelocity) > runOverSpeed) RunOver();
}

void StreetPedestrian::RunOver() {
    if (runOver) return;
    runOver = true;
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
    if (runOverHook) {
        runOverHook(*this);
        return;
    }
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
