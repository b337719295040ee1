#pragma once
#include "engine/component.h"

namespace citydrive {

class ParticleSystem;

/// Keeps a particle effect in proportion to the object it plays on: the effect's start size and start
/// speed as authored are its values at world scale 1, and Adjust() sets them to those values times the
/// effect's current world scale (its largest axis). A pickup calls it just before it plays its effect, since
/// pickups are scaled freely in the scene.
class ParticleSizeAdjuster : public Component {
  public:
    void Awake() override;
    /// Rescales the ParticleSystem on this object to its current world scale.
    void Adjust();

  private:
    void Capture(const ParticleSystem& effect);
    bool captured_ = false;
    float baseStartSize_ = 1.0f;   // start size at world scale 1
    float baseStartSpeed_ = 1.0f;  // start speed at world scale 1
};

}  // namespace citydrive
