/*
 * Draws floats and integers from a seeded generator, with static calls going to the current
 * engine's one or a fallback.
 */
#include "engine/random.h"

#include "engine/engine.h"

namespace citydrive {

float Random::RangeFloat(float a, float b) {
    // A NaN bound ends here too. No number is drawn, so the sequence does not advance.
    if (!(b > a)) return a;
    // 24 random bits give every float step in [0, 1] with 1 reachable.
    const uint32_t bits = gen_() >> 8;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
    return a + (b - a) * t;
}

int32_t Random::RangeInt(int32_t a, int32_t b) {
    if (b <= a) return a;
    // For a = -2 and b = 3 the span is 5; a draw of 13 leaves 3, giving 1. The 64-bit step keeps b
    // - a from overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    const uint64_t r = static_cast<uint64_t>(gen_()) % span;
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(r));
}

Random& Random::Current() {
    if (Engine* engine = Engine::CurrentOrNull()) return engine->random();
    static Random fallback;
    return fallback;
}

}  // namespace citydrive
