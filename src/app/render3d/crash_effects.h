#pragma once
// What a crash throws into the air: a spray of sparks from every knock, a puff of smoke from a hard one, and
// smoke rising from the bonnet of a vehicle knocked about past VehicleWear::kSmoking. Particles live in scene
// time, so they hang still while the game is paused; where they fly comes from the knock itself (its place
// and count), so the same game gives the same picture.
#include <vector>

#include "app/render3d/frame_scene.h"
#include "app/render3d/vehicle_wear.h"

namespace citydrive {

class CrashEffects {
  public:
    /// Most particles alive at once; the oldest make way.
    static constexpr size_t kMaxParticles = 600;

    /// Starts the sparks and smoke of this frame's impacts, at scene time `now`.
    void Add(const std::vector<VehicleWear::Impact>& impacts, float now);
    /// Appends the live particles at scene time `now`, and the bonnet smoke of damaged `vehicles`.
    void Append(const std::vector<VehicleItem>& vehicles, float now, std::vector<ParticleItem>& out);
    size_t live() const { return particles_.size(); }

  private:
    struct Particle {
        Vec3 start{0}, velocity{0};
        float born = 0, life = 1, size = 0.1f, gravity = 0;
        Color color;
        bool fades = true;  ///< grows and thins as it goes (smoke); sparks keep their size
    };
    std::vector<Particle> particles_;
};

}  // namespace citydrive
