#include "kit/traffic_detour.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/transform.h"
#include "kit/ground_math.h"

namespace citydrive {

namespace {
constexpr float kReached = 2.5f;     // a detour point counts as reached this close, metres
constexpr float kPastBeyond = 4.0f;  // it keeps to the passing line this far beyond what it passes, metres
}  // namespace

bool TrafficDetour::WayClear(PhysicsWorld& physics, Transform& car, const Vec3& nose, const Vec3& forward,
                             const Vec3& across, float halfWidth, float length) {
    const QueryFilter filter{false, &car.root()};
    auto clear = [&](const Vec3& from, const Vec3& direction, float reach) {
        const float span = glm::length(direction);
        if (span < 1e-4f) return true;
        const auto hit = physics.Raycast(from, direction / span, reach, filter);
        return !hit.has_value();
    };
    const float side = glm::length(across);
    const Vec3 sideways = across / std::max(side, 1e-4f);
    // Across to the passing line from its front and back corners, then along that line from both of the car's
    // sides there.
    const Vec3 tail = nose - forward * (2.0f * halfWidth + 1.5f);
    for (const Vec3& from : {nose, tail})
        if (!clear(from + sideways * halfWidth, sideways, side)) return false;
    for (float edge : {-halfWidth, halfWidth}) {
        const Vec3 from = nose + across + sideways * edge;
        if (!clear(from, forward, length)) return false;
    }
    return true;
}

bool TrafficDetour::Start(PhysicsWorld& physics, Transform& car, float halfLength, float halfWidth,
                          const GameObject& blocker, float distance, bool eitherSide) {
    const Vec3 forward = glm::normalize(kit::Flat(car.forward()) + Vec3{0, 0, 1e-9f});
    const Vec3 right{forward.z, 0.0f, -forward.x};
    const Vec3 nose = car.position() + forward * (halfLength + 0.05f);
    const Vec3 at = blocker.transform().position();
    // Its length along the car's way, from its box (a bus is long); a thing without one counts as a car.
    float blockerLength = 4.5f;
    if (const auto* box = blocker.GetComponent<BoxCollider>()) {
        const Vec3 size = box->size * blocker.transform().lossyScale();
        const Vec3 axis = glm::normalize(kit::Flat(blocker.transform().forward()) + Vec3{0, 0, 1e-9f});
        blockerLength = std::fabs(glm::dot(axis, forward)) * std::fabs(size.z) +
                        (1.0f - std::fabs(glm::dot(axis, forward))) * std::fabs(size.x);
    }
    (void)at;
    const float length = std::max(distance, 0.0f) + blockerLength + kPastBeyond + kOncomingView;
    // Face to face (a car that went round something and met one coming) each keeps to its right, as
    // drivers do: the one on the wrong side gets back to its own, the other makes room.
    const float facing = glm::dot(kit::Flat(blocker.transform().forward()), forward);
    const bool headOn = facing < -0.7f;
    const float first = headOn ? 1.0f : -1.0f;
    for (float side : {first, -first}) {
        if (side != first && !eitherSide) break;
        const Vec3 across = right * (side * kSideOffset);
        if (!WayClear(physics, car, nose, forward, across, halfWidth, length)) continue;
        around_ = &blocker;
        forward_ = forward;
        const Vec3 nearEnd = nose + forward * std::max(distance, 0.0f);
        beside_ = nearEnd + across;
        past_ = nearEnd + forward * (blockerLength + kPastBeyond) + across;
        besideReached_ = false;
        seconds_ = 0;
        return true;
    }
    return false;
}

bool TrafficDetour::Goal(const Vec3& here, float dt, Vec3& goal) {
    if (around_ == nullptr) return false;
    seconds_ += dt;
    if (seconds_ > kGiveUpSeconds || around_->destroyed()) {
        around_ = nullptr;
        return false;
    }
    if (!besideReached_ && (kit::PlanarDistance(here, beside_) < kReached ||
                            glm::dot(kit::Flat(here - beside_), forward_) > 0.0f))
        besideReached_ = true;
    if (besideReached_ &&
        (kit::PlanarDistance(here, past_) < kReached || glm::dot(kit::Flat(here - past_), forward_) > 0.0f)) {
        around_ = nullptr;
        return false;
    }
    goal = besideReached_ ? past_ : beside_;
    return true;
}

}  // namespace citydrive
