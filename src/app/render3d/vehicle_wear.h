#pragma once
// How knocked about each vehicle looks. The look alone: nothing of the game reads it, and it is kept here,
// beside the picture, not in the vehicle. Every new collision a vehicle reports adds to its damage by how
// hard it was; it is repaired
//   - when a new scene starts (a new tracker, or one whose vehicles are all new),
//   - when the vehicle is out of the scene a frame (a bought car is switched on from the shop; traffic
//     comes back as a new car),
//   - when the vehicle jumps further than it can drive in a frame (put back at a level's start, reset).
#include <unordered_map>
#include <vector>

#include "app/render3d/frame_scene.h"

namespace citydrive {

class VehicleWear {
  public:
    /// A collision met this frame.
    struct Impact {
        const void* vehicle = nullptr;
        Vec3 point{0};
        float speed = 0;  ///< m/s, relative to what it hit
    };
    /// Below this speed (m/s) a touch leaves no mark.
    static constexpr float kScrape = 2.5f;
    /// From this speed (m/s, about 30 km/h) a knock is hard: smoke and a shake besides the sparks.
    static constexpr float kHardKnock = 8.0f;
    /// Damage past which smoke rises from the bonnet.
    static constexpr float kSmoking = 0.55f;

    /// Reads this frame's vehicles, notes their new collisions and writes each one's `damage`.
    void Update(std::vector<VehicleItem>& vehicles);
    /// The collisions found by the last Update.
    const std::vector<Impact>& impacts() const { return impacts_; }
    float DamageOf(const void* vehicle) const;

  private:
    struct State {
        int impacts = 0;
        Vec3 position{0};
        float damage = 0;
        bool seen = false;
    };
    std::unordered_map<const void*, State> states_;
    std::vector<Impact> impacts_;
};

}  // namespace citydrive
