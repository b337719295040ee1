#pragma once
#include <cstdint>
#include <random>

namespace citydrive {

/// The engine's one seedable generator. Tests and the autopilot seed it so runs repeat exactly.
class Random {
  public:
    explicit Random(uint32_t seed = 12345) : gen_(seed), seed_(seed) {}
    void Seed(uint32_t seed) {
        gen_.seed(seed);
        seed_ = seed;
    }
    /// The seed given last: what a choice that must repeat with the run, yet draw nothing from the game's
    /// sequence (a look picked by the renderer), mixes in.
    uint32_t seed() const { return seed_; }
    /// Uniform in [a, b], both ends included.
    float RangeFloat(float a, float b);
    /// Uniform in [a, b), b excluded; returns a when b <= a.
    int32_t RangeInt(int32_t a, int32_t b);
    /// Uniform in [0, 1].
    float Value() { return RangeFloat(0.0f, 1.0f); }

    /// The current engine's generator (a process-wide fallback when no engine runs).
    static Random& Current();
    static float Range(float a, float b) { return Current().RangeFloat(a, b); }
    static int32_t Range(int32_t a, int32_t b) { return Current().RangeInt(a, b); }

  private:
    std::mt19937 gen_;
    uint32_t seed_;
};

}  // namespace citydrive
