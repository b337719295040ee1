/*
 * Rescales a particle effect from base values captured once, so repeated Adjust calls replace the
 * last result instead of compounding it.
 */
#include "missions/collectible/particle_size_adjuster.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/models/particle_system.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace citydrive {

void ParticleSizeAdjuster::Awake() {
    if (const auto* effect = GetComponent<ParticleSystem>()) Capture(*effect);
}

void ParticleSizeAdjuster::Capture(const ParticleSystem& effect) {
    // The first capture wins. A base of 2 at scale 3 sets 6; capturing that 6 would give 18 next
    // time.
    if (captured_) return;
    captured_ = true;
    baseStartSize_ = effect.startSize;
    baseStartSpeed_ = effect.startSpeed;
}

void ParticleSizeAdjuster::Adjust() {
    auto* effect = GetComponent<ParticleSystem>();
    if (effect == nullptr) {
        Log::Warningf("ParticleSizeAdjuster on \"{}\": no ParticleSystem on this object to rescale", name());
        return;
    }
    // Covers an Adjust that runs before Awake, or an effect added since.
    Capture(*effect);
    const Vec3 s = transform().lossyScale();
    // A mirrored object has negative scale: (-2, 1, 0.5) gives 2.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    effect->startSize = baseStartSize_ * scale;
    effect->startSpeed = baseStartSpeed_ * scale;
}

CITYDRIVE_COMPONENT(ParticleSizeAdjuster) {
    type.Operation("Adjust", &ParticleSizeAdjuster::Adjust);
}

}  // namespace citydrive
