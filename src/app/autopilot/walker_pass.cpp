/*
 * Steers a vehicle round a pedestrian in two stages. Follow counts how long the same walker has
 * been in the way and then fixes a direction and a side; from then on Aim supplies the steering
 * point until the pass ends. A set walker_ marks a pass in progress and makes Follow do nothing
 * until Aim or Reset clears it.
 */
#include "app/autopilot/walker_pass.h"

#include <cmath>

#include "app/autopilot/obstacle_map.h"
#include "app/autopilot/steering_controller.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "kit/street_pedestrian.h"

namespace citydrive {

namespace {

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

// A quarter turn on the ground: forward (0, 0, 1) gives (1, 0, 0).
Vec3 RightOf(const Vec3& direction) {
    return {direction.z, 0.0f, -direction.x};
}

bool OnItsFeet(const GameObject& walker) {
    if (walker.destroyed() || !walker.activeInHierarchy()) return false;
    const auto* pedestrian = walker.GetComponent<StreetPedestrian>();
    return pedestrian != nullptr && !pedestrian->runOver;
}

}  // namespace

GameObject* WalkerPass::WalkerOf(const Rigidbody* body) {
    if (body == nullptr) return nullptr;
    GameObject& object = body->gameObject();
    return OnItsFeet(object) ? &object : nullptr;
}

void WalkerPass::Reset() {
    walker_ = followed_ = nullptr;
    followTime_ = passTime_ = 0.0f;
}

Vec3 WalkerPass::PassPoint(const Vec3& walkerAt, float side, float ahead) const {
    return walkerAt + direction_ * ahead + RightOf(direction_) * (side * sideOffset);
}

void WalkerPass::Follow(GameObject* walker, const Vec3& here, const Vec3& target,
                        const ObstacleMap* obstacles, float dt) {
    if (walker_ != nullptr) return;  // passing one already
    const Vec3 at = walker != nullptr ? Flat(walker->transform().position()) : Vec3{0, 0, 0};
    const float toTarget = SteeringController::Distance(here, target);
    // A different walker restarts the wait, and so does one near the target: at 9 m with the
    // target at 10 m, 9 + 2 > 10, so no pass is prepared.
    if (walker == nullptr || walker != followed_ ||
        SteeringController::Distance(here, at) + 2.0f > toTarget) {
        followed_ = walker;
        followTime_ = 0.0f;
        return;
    }
    followTime_ += dt;
    if (followTime_ < patience) return;
    followTime_ = 0.0f;  // looked: if no side is free, look again after the same wait
    const Vec3 way = Flat(target - here);
    direction_ = way / std::hypot(way.x, way.z);
    // First the side away from the walker (it keeps to one edge of the pavement), then the other.
    const float walkerSide = glm::dot(at - here, RightOf(direction_)) > 0.0f ? 1.0f : -1.0f;
    // A walker dead ahead gives a dot product of 0 and so a walkerSide of -1, which means the
    // right side is tried first.
    for (const float side : {-walkerSide, walkerSide}) {
        const Vec3 beside = PassPoint(at, side, 0.0f);
        if (obstacles != nullptr &&
            (!obstacles->Clear(here, beside) || !obstacles->Clear(beside, PassPoint(at, side, aimBeyond))))
            continue;
        walker_ = walker;
        side_ = side;
        passTime_ = 0.0f;
        return;
    }
}

std::optional<Vec3> WalkerPass::Aim(const Vec3& here, float dt) {
    if (walker_ == nullptr) return std::nullopt;
    passTime_ += dt;
    const Vec3 at = Flat(walker_->transform().position());
    // The dot product is the walker's distance ahead along the fixed direction, negative once it
    // is behind: at -4 with passedBy 3 the pass is over.
    if (!OnItsFeet(*walker_) || passTime_ > timeLimit || glm::dot(at - here, direction_) < -passedBy) {
        Reset();
        return std::nullopt;
    }
    // Worked out from the walker's present position, so the point moves along with it.
    return PassPoint(at, side_, aimBeyond);
}

}  // namespace citydrive
