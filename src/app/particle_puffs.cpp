/*
 * Computes the live puffs afresh from the elapsed time and keeps no state between calls. Puff i is
 * born at i / 12 s, so its age, direction and distance all follow from its number.
 */
#include "app/particle_puffs.h"

#include <algorithm>
#include <cmath>

#include "engine/models/particle_system.h"

namespace citydrive {

void ParticlePuffs(const ParticleSystem& ps, std::vector<ParticlePuff>& out) {
    out.clear();
    if (!ps.IsAlive() || !std::isfinite(ps.elapsed())) return;
    constexpr float kRate = 12.0f;
    constexpr int kMaxPuffs = 48;
    const float elapsed = ps.elapsed();
    // The lower bound keeps age / life finite when the lifetime is zero.
    const float life = std::max(0.05f, ps.startLifetime);
    const float emitEnd = ps.loop ? elapsed : std::min(elapsed, ps.duration);
    const float firstBirth = std::max(0.0f, elapsed - life);
    // Particle numbers in 64 bits: a looping effect that runs for months must not overflow them.
    const long long last = std::llround(std::floor(static_cast<double>(emitEnd) * kRate));
    // Keeps the newest 48: looping at 10 s with a 5 s lifetime, births 60 to 120 are alive, but
    // first becomes 73.
    const long long first =
        std::max(std::llround(std::ceil(static_cast<double>(firstBirth) * kRate)), last - kMaxPuffs + 1);
    for (long long i = first; i <= last; ++i) {
        const float age = elapsed - static_cast<float>(i) / kRate;
        if (age < 0.0f || age > life) continue;
        const float angle =
            static_cast<float>(std::fmod(static_cast<double>(i) * 2.39996323, 6.283185307179586));
        const float distance = ps.startSpeed * age;
        out.push_back({Vec3{std::cos(angle) * distance, 0, std::sin(angle) * distance}, age, age / life});
    }
}

}  // namespace citydrive
