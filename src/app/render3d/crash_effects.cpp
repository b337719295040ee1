/*
 * Turns knocks into short-lived particles and these into items to draw. Add stores only how each
 * particle starts, and Append works out its place, size and colour from its age, so nothing is
 * stepped from frame to frame and both must be given the same clock. Bonnet smoke never enters the
 * store: it is computed afresh from the vehicles on each call.
 */
#include "app/render3d/crash_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace citydrive {

namespace {

constexpr Color kSpark{1.0f, 0.72f, 0.25f, 1};
constexpr Color kSmoke{0.42f, 0.42f, 0.44f, 0.6f};

/// A small, stable stream of numbers in 0..1 from a seed.
class Scatter {
  public:
    explicit Scatter(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The low 24 bits fit a float exactly, so the result can be 0 but stays below 1.
        return static_cast<float>(state_ & 0xffffff) / static_cast<float>(0x1000000);
    }

  private:
    uint32_t state_;
};

// Mixes the raw bits of the coordinates; the index keeps two knocks at the same point in one call
// from throwing identical sprays.
uint32_t SeedOf(Vec3 p, size_t index) {
    uint32_t bits[3];
    std::memcpy(bits, &p, sizeof bits);
    return bits[0] * 73856093u ^ bits[1] * 19349663u ^ bits[2] * 83492791u ^ static_cast<uint32_t>(index);
}

}  // namespace

void CrashEffects::Add(const std::vector<VehicleWear::Impact>& impacts, float now) {
    for (size_t i = 0; i < impacts.size(); ++i) {
        const VehicleWear::Impact& impact = impacts[i];
        Scatter scatter(SeedOf(impact.point, i));
        // Lifted so that a knock at road level does not start below the height at which Append
        // drops particles.
        const Vec3 at{impact.point.x, std::max(0.4f, impact.point.y), impact.point.z};
        // A knock at exactly kHardKnock gives 1 and so 18 sparks; the limits give 11 and 28.
        const float hard = std::clamp(impact.speed / VehicleWear::kHardKnock, 0.3f, 2.0f);
        const int sparks = static_cast<int>(8 + 10 * hard);
        for (int k = 0; k < sparks; ++k) {
            // The order of the Next calls decides which number goes where, so moving one changes
            // the whole spray.
            const float a = scatter.Next() * 6.2831853f, up = 1.5f + 4.0f * scatter.Next();
            const float out = (2.0f + 5.0f * scatter.Next()) * hard;
            Particle p;
            p.start = at;
            p.velocity = {std::sin(a) * out, up, std::cos(a) * out};
            p.born = now;
            p.life = 0.25f + 0.35f * scatter.Next();
            p.size = 0.3f + 0.15f * scatter.Next();  // seen from high above too
            p.gravity = 9.8f;
            p.color = kSpark;
            p.fades = false;
            particles_.push_back(p);
        }
        if (impact.speed < VehicleWear::kHardKnock) continue;
        for (int k = 0; k < 6; ++k) {
            const float a = scatter.Next() * 6.2831853f;
            Particle p;
            p.start = at + Vec3{std::sin(a) * 0.4f, 0, std::cos(a) * 0.4f};
            p.velocity = {std::sin(a) * 0.8f, 0.9f + 0.6f * scatter.Next(), std::cos(a) * 0.8f};
            // Puffs are born up to 0.25 after the knock; Append skips them until their time comes.
            p.born = now + 0.05f * static_cast<float>(k);
            p.life = 1.0f + 0.6f * scatter.Next();
            p.size = 0.7f + 0.5f * scatter.Next();
            p.color = kSmoke;
            particles_.push_back(p);
        }
    }
    // New particles go to the back, so the front holds those added first: with 610 stored, the
    // first 10 go.
    if (particles_.size() > kMaxParticles)
        particles_.erase(particles_.begin(),
                         particles_.begin() + static_cast<std::ptrdiff_t>(particles_.size() - kMaxParticles));
}

void CrashEffects::Append(const std::vector<VehicleItem>& vehicles, float now,
                          std::vector<ParticleItem>& out) {
    // A birth more than 1 ahead of now means the clock went back; the margin spares puffs still
    // waiting to be born.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(),
                       [now](const Particle& p) { return now - p.born > p.life || now < p.born - 1; }),
        particles_.end());
    for (const Particle& p : particles_) {
        const float age = now - p.born;
        if (age < 0) continue;
        const float share = age / p.life;
        ParticleItem item;
        item.position = p.start + p.velocity * age - Vec3{0, 0.5f * p.gravity * age * age, 0};
        if (item.position.y < 0.05f) continue;  // a spark that has landed is out
        item.size = p.fades ? p.size * (1.0f + 1.5f * share) : p.size;
        item.color = p.color;
        // Halfway through its life smoke keeps half its opacity, a spark three quarters.
        item.color.a *= p.fades ? (1.0f - share) : (1.0f - share * share);
        out.push_back(item);
    }
    // Smoke from the bonnet: a steady stream, thicker the worse the damage; each puff's age follows from the
    // time, so the stream needs no state.
    constexpr int kPuffs = 8;
    constexpr float kLife = 1.6f;
    for (const VehicleItem& v : vehicles) {
        if (v.damage < VehicleWear::kSmoking) continue;
        const float thick = (v.damage - VehicleWear::kSmoking) / (1.0f - VehicleWear::kSmoking);
        const Vec3 bonnet = Vec3(v.pose * glm::vec4(0, 1.1f, v.size.y * 0.32f, 1));
        for (int k = 0; k < kPuffs; ++k) {
            // Puffs sit an eighth of a cycle apart. At now = 0.8 puff 0 is at 0.5 and puff 4 wraps
            // to 0; the jump back to the bonnet goes unseen because opacity reaches 0 as phase
            // nears 1.
            const float phase = std::fmod(now / kLife + static_cast<float>(k) / kPuffs, 1.0f);
            const float sway = std::sin(static_cast<float>(k) * 2.4f + now);
            ParticleItem item;
            item.position = bonnet + Vec3{sway * 0.3f * phase, 2.2f * phase, 0.2f * phase};
            item.size = 0.35f + 0.9f * phase;
            item.color = {0.3f, 0.3f, 0.32f, (0.25f + 0.35f * thick) * (1.0f - phase)};
            out.push_back(item);
        }
    }
}

}  // namespace citydrive
