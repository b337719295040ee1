#include "app/render3d/vehicle_wear.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {

/// Further than any vehicle drives in one frame: a jump is a placement, and the vehicle comes back new.
constexpr float kJump = 8.0f;
/// Damage one knock at `speed` m/s adds: a hard crash at 90 km/h does most of it.
float DamageOfKnock(float speed) {
    return std::clamp((speed - VehicleWear::kScrape) / 30.0f, 0.0f, 0.7f);
}

}  // namespace

void VehicleWear::Update(std::vector<VehicleItem>& vehicles) {
    impacts_.clear();
    for (auto& [id, state] : states_) state.seen = false;
    for (VehicleItem& v : vehicles) {
        if (!v.id) continue;
        const Vec3 position = Vec3(v.pose[3]);
        auto [it, added] = states_.try_emplace(v.id);
        State& s = it->second;
        if (added || v.impacts < s.impacts ||
            glm::length(Vec2{position.x - s.position.x, position.z - s.position.z}) > kJump) {
            // New to the picture, or put somewhere new: as new, its collisions so far forgotten.
            s = State{};
            s.impacts = v.impacts;
        }
        s.position = position;
        s.seen = true;
        if (v.impacts > s.impacts && std::isfinite(v.impactSpeed) && v.impactSpeed >= kScrape) {
            s.damage = std::min(1.0f, s.damage + DamageOfKnock(v.impactSpeed));
            impacts_.push_back({v.id, v.impactPoint, v.impactSpeed});
        }
        s.impacts = v.impacts;
        v.damage = s.damage;
    }
    for (auto it = states_.begin(); it != states_.end();)
        it = it->second.seen ? std::next(it) : states_.erase(it);
}

float VehicleWear::DamageOf(const void* vehicle) const {
    const auto it = states_.find(vehicle);
    return it == states_.end() ? 0.0f : it->second.damage;
}

}  // namespace citydrive
