#pragma once
// The puffs both views draw for a particle system: one particle every 1/12 s of emission, each flying out on
// its own direction (the golden angle apart) at `startSpeed`, growing and fading over `startLifetime`. The
// pattern depends only on the system's elapsed time, so the picture of a frame is the same in every run.
#include <vector>

#include "engine/math.h"

namespace citydrive {

class ParticleSystem;

struct ParticlePuff {
    Vec3 offset{0};  ///< from the system's position, in the ground plane
    float age = 0;   ///< seconds
    float life = 1;  ///< 0 at birth .. 1 at death: age / lifetime
};

/// The live puffs of a system (none when it is not alive).
void ParticlePuffs(const ParticleSystem& ps, std::vector<ParticlePuff>& out);

}  // namespace citydrive
