#pragma once
// Measuring rendered sound in tests: render a mixer offline, then look at levels and spectra.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/mixer.h"

namespace citydrive::testing {

/// Interleaved stereo samples.
struct Stereo {
    std::vector<float> samples;
    size_t frames() const { return samples.size() / 2; }
    float At(size_t frame, int channel) const { return samples[2 * frame + static_cast<size_t>(channel)]; }
};

/// Renders `seconds` of `mixer`, calling `perTick` (if any) before every 1/60 s, as the game would.
inline Stereo Render(Mixer& mixer, float seconds, const std::function<void(int tick)>& perTick = nullptr) {
    constexpr int kTick = Mixer::kSampleRate / 60;
    Stereo out;
    const int ticks = static_cast<int>(std::lround(seconds * 60.0f));
    for (int t = 0; t < ticks; ++t) {
        if (perTick) perTick(t);
        const size_t at = out.samples.size();
        out.samples.resize(at + 2 * kTick);
        mixer.Render(out.samples.data() + at, kTick);
    }
    return out;
}

/// Mono mix of frames [from, to) in seconds.
inline std::vector<float> Mono(const Stereo& s, float from, float to) {
    const size_t a = static_cast<size_t>(from * Mixer::kSampleRate);
    const size_t b = std::min(s.frames(), static_cast<size_t>(to * Mixer::kSampleRate));
    std::vector<float> out;
    for (size_t i = a; i < b; ++i) out.push_back(0.5f * (s.At(i, 0) + s.At(i, 1)));
    return out;
}

/// Root mean square of one channel over [from, to) seconds.
inline double Rms(const Stereo& s, int channel, float from, float to) {
    const size_t a = static_cast<size_t>(from * Mixer::kSampleRate);
    const size_t b = std::min(s.frames(), static_cast<size_t>(to * Mixer::kSampleRate));
    double sum = 0.0;
    for (size_t i = a; i < b; ++i) sum += static_cast<double>(s.At(i, channel)) * s.At(i, channel);
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

/// Power of `x` at `hz` (Goertzel).
inline double PowerAt(const std::vector<float>& x, double hz) {
    const double w = 2.0 * M_PI * hz / Mixer::kSampleRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (float v : x) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / static_cast<double>(x.size() * x.size());
}

/// The strongest frequency of `x` between `lo` and `hi` Hz, searched in steps of `step` Hz.
inline double DominantHz(const std::vector<float>& x, double lo, double hi, double step = 0.5) {
    double best = lo, bestPower = -1.0;
    for (double f = lo; f <= hi; f += step)
        if (const double p = PowerAt(x, f); p > bestPower) {
            bestPower = p;
            best = f;
        }
    return best;
}

/// Summed power over [lo, hi] Hz in steps of `step` Hz.
inline double BandPower(const std::vector<float>& x, double lo, double hi, double step = 25.0) {
    double sum = 0.0;
    for (double f = lo; f <= hi; f += step) sum += PowerAt(x, f);
    return sum;
}

/// Largest change between neighbouring samples of one channel over frames [from, to).
inline float LargestStep(const Stereo& s, int channel, size_t from, size_t to) {
    float step = 0.0f;
    for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.frames()); ++i)
        step = std::max(step, std::fabs(s.At(i, channel) - s.At(i - 1, channel)));
    return step;
}

/// First frame after which every sample is exactly 0 (the frame count when the end is not silent).
inline size_t SilentFrom(const Stereo& s) {
    size_t i = s.frames();
    while (i > 0 && s.At(i - 1, 0) == 0.0f && s.At(i - 1, 1) == 0.0f) --i;
    return i;
}

}  // namespace citydrive::testing
