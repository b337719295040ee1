#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace citydrive {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kPi = 3.14159265f;
// Controls reach a new target within this time (full scale), so a jump in loudness or position is a ramp.
constexpr float kControlRampSeconds = 0.02f;
// Pitch and brightness glide with this time constant.
constexpr float kGlideSeconds = 0.03f;
// A voice taken over for a newer sound fades this fast.
constexpr float kFadeOutSeconds = 0.005f;
constexpr float kMinAttack = 0.002f;
constexpr float kMinRelease = 0.005f;

// Buffers play through the plain tone patch's envelope: a short rise, a short fall before the end. Looked
// up before main runs (the table is constant), so the audio thread never initialises a static.
const SoundPatch* const kBufferPatch = SoundPatch::Find("tone");

/// One cycle of a sine, with a guard point for the interpolation; filled before main runs so the audio
/// thread never initialises anything.
struct SineTable {
    static constexpr int kSize = 1024;
    std::array<float, kSize + 1> values{};
    SineTable() {
        for (int i = 0; i <= kSize; ++i) values[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    float At(float phase) const {
        const float x = phase * kSize;
        const int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
        const float f = x - static_cast<float>(i);
        return values[static_cast<size_t>(i)] +
               (values[static_cast<size_t>(i) + 1] - values[static_cast<size_t>(i)]) * f;
    }
};
const SineTable kSine;

/// The correction that rounds off a saw's or square's jump at phase 0 over one sample (band limiting).
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Wrap(float phase) {
    return phase - std::floor(phase);
}

float MoveTowards(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

}  // namespace

void SynthVoice::Oscillator::Add(Wave wave, float increment, float pulseWidth, float level, float* out,
                                 int n) {
    const float dt = std::min(increment, 0.5f);
    float t = phase;
    // Each shape is its own loop so the compiler keeps it tight; the increment stays below 0.5, so one
    // subtraction wraps the phase.
    const auto advance = [&] {
        t += increment;
        if (t >= 1.0f) t -= 1.0f;
    };
    switch (wave) {
        case Wave::Sine:
            for (int i = 0; i < n; ++i, advance()) out[i] += level * kSine.At(t);
            break;
        case Wave::Triangle:
            for (int i = 0; i < n; ++i, advance()) out[i] += level * (4.0f * std::fabs(t - 0.5f) - 1.0f);
            break;
        case Wave::Saw:
            for (int i = 0; i < n; ++i, advance()) out[i] += level * (2.0f * t - 1.0f - PolyBlep(t, dt));
            break;
        case Wave::Square:
            for (int i = 0; i < n; ++i, advance()) {
                const float half = t < 0.5f ? t + 0.5f : t - 0.5f;
                out[i] += level * ((t < 0.5f ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(half, dt));
            }
            break;
        case Wave::Pulse: {
            const float w = std::clamp(pulseWidth, 0.05f, 0.95f);
            // A narrow pulse sits off centre; its mean is taken out so it starts and ends at rest.
            const float mean = 2.0f * w - 1.0f;
            for (int i = 0; i < n; ++i, advance()) {
                const float shifted = t + 1.0f - w >= 1.0f ? t - w : t + 1.0f - w;
                out[i] += level * ((t < w ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(shifted, dt) - mean);
            }
            break;
        }
    }
    phase = t;
}

void SynthVoice::Start(const SoundPatch& patch, const VoiceControls& controls, float holdSeconds, uint32_t id,
                       uint32_t noiseSeed, float sampleRate) {
    *this = SynthVoice{};
    patch_ = &patch;
    sampleRate_ = sampleRate;
    id_ = id;
    stage_ = Stage::Attack;
    hold_ = holdSeconds > 0.0f ? holdSeconds : patch.hold;
    release_ = std::max(patch.release, kMinRelease);
    target_ = current_ = controls;
    noise_ = noiseSeed != 0 ? noiseSeed : 0x9E3779B9u;
    blockSeconds_ = static_cast<float>(kBlock) / sampleRate;
    blockDecay_ = std::exp(-blockSeconds_ / std::max(patch.decay, 1e-3f));
    blockGlide_ = 1.0f - std::exp(-blockSeconds_ / kGlideSeconds);
    UpdateFilter(patch.cutoffHz * controls.brightness);
}

void SynthVoice::StartSamples(const float* samples, size_t count, const VoiceControls& controls, uint32_t id,
                              float sampleRate) {
    Start(*kBufferPatch, controls, 0.0f, id, 1, sampleRate);
    samples_ = samples;
    sampleCount_ = count;
    const float seconds = static_cast<float>(count) / sampleRate;
    release_ = std::min(0.01f, seconds * 0.25f);
    hold_ = std::max(seconds - release_, 0.001f);
    stage_ = count > 0 ? Stage::Attack : Stage::Off;
}

void SynthVoice::Release() {
    if (stage_ == Stage::Off || stage_ == Stage::Release) return;
    stage_ = Stage::Release;
    releaseRate_ = std::max(level_, 1e-4f) / release_;
}

void SynthVoice::FadeOut() {
    if (stage_ == Stage::Off) return;
    stage_ = Stage::Release;
    releaseRate_ = std::max(level_, 1e-4f) / kFadeOutSeconds;
}

float SynthVoice::NoteRatio() const {
    const float r = patch_->notes[static_cast<size_t>(note_)];
    return r > 0.0f ? r : 1.0f;
}

void SynthVoice::AdvanceEnvelope(float seconds) {
    const SoundPatch& p = *patch_;
    const float before = time_;
    time_ += seconds;
    // A new note strikes again from the level it has reached.
    if (p.notes[0] > 0.0f && stage_ != Stage::Release && p.noteSeconds > 0.0f) {
        const int note = std::min(static_cast<int>(time_ / p.noteSeconds), 3);
        if (note != note_ && p.notes[static_cast<size_t>(note)] > 0.0f) {
            note_ = note;
            stage_ = Stage::Attack;
        }
    }
    if (hold_ > 0.0f && before < hold_ && time_ >= hold_) Release();
    switch (stage_) {
        case Stage::Attack:
            level_ += seconds / std::max(p.attack, kMinAttack);
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                stage_ = Stage::Decay;
            }
            break;
        case Stage::Decay:
            level_ = p.sustain + (level_ - p.sustain) * (seconds == blockSeconds_
                                                             ? blockDecay_
                                                             : std::exp(-seconds / std::max(p.decay, 1e-3f)));
            break;
        case Stage::Release:
            level_ -= releaseRate_ * seconds;
            if (level_ <= 0.0f) level_ = 0.0f;
            break;
        case Stage::Off:
            break;
    }
}

void SynthVoice::UpdateControls(float seconds) {
    const float step = seconds / kControlRampSeconds;
    current_.gain = MoveTowards(current_.gain, std::max(0.0f, target_.gain), step);
    current_.pan = MoveTowards(current_.pan, std::clamp(target_.pan, -1.0f, 1.0f), step);
    const float glide = seconds == blockSeconds_ ? blockGlide_ : 1.0f - std::exp(-seconds / kGlideSeconds);
    current_.pitch += (std::clamp(target_.pitch, 0.01f, 64.0f) - current_.pitch) * glide;
    current_.brightness += (std::clamp(target_.brightness, 0.01f, 16.0f) - current_.brightness) * glide;
}

void SynthVoice::UpdateFilter(float cutoffHz) {
    // Topology-preserving state-variable filter: stable under fast changes of frequency.
    const float fc = std::clamp(cutoffHz, 20.0f, 0.45f * sampleRate_);
    if (std::fabs(fc - filterHz_) <= 1e-3f * fc) return;  // a change nobody hears is not worth a tan
    filterHz_ = fc;
    const float g = std::tan(kPi * fc / sampleRate_);
    k_ = 1.0f / std::max(patch_->resonance, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void SynthVoice::Filter(float* samples, int n) {
    float ic1 = ic1_, ic2 = ic2_;
    const float a1 = a1_, a2 = a2_, a3 = a3_, k = k_;
    // One loop per response, so the choice is made once per block.
    const auto run = [&](auto output) {
        for (int i = 0; i < n; ++i) {
            const float in = samples[i];
            const float v3 = in - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            samples[i] = output(in, v1, v2);
        }
    };
    switch (patch_->filter) {
        case FilterKind::LowPass:
            run([](float, float, float low) { return low; });
            break;
        case FilterKind::BandPass:
            // Scaled to unity gain at its centre whatever the resonance.
            run([k](float, float band, float) { return band * k; });
            break;
        case FilterKind::HighPass:
            run([k](float in, float band, float low) { return in - k * band - low; });
            break;
    }
    ic1_ = ic1;
    ic2_ = ic2;
}

float SynthVoice::NextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(static_cast<int32_t>(noise_)) * (1.0f / 2147483648.0f);
}

void SynthVoice::Render(float* left, float* right, int frames) {
    const SoundPatch& p = *patch_;
    int done = 0;
    while (done < frames && stage_ != Stage::Off) {
        const int n = std::min(kBlock, frames - done);
        const float seconds = static_cast<float>(n) / sampleRate_;

        // The block's targets: controls, envelope, wobbles.
        UpdateControls(seconds);
        AdvanceEnvelope(seconds);
        float hz = p.hz * current_.pitch * NoteRatio();
        if (p.sweepFrom != 1.0f)
            hz *= 1.0f + (p.sweepFrom - 1.0f) * std::exp(-time_ / std::max(p.sweepSeconds, 1e-3f));
        float vibrato = 1.0f;
        if (p.vibratoHz > 0.0f) {
            vibratoPhase_ = Wrap(vibratoPhase_ + p.vibratoHz * seconds);
            const float lfo =
                p.vibratoSquare ? (vibratoPhase_ < 0.5f ? 1.0f : -1.0f) : kSine.At(vibratoPhase_);
            vibrato = std::exp2(p.vibratoOctaves * lfo);
        }
        float tremolo = 1.0f;
        const float tremoloHz = p.tremoloHz + p.tremoloPerHz * hz;
        if (tremoloHz > 0.0f && p.tremoloDepth > 0.0f) {
            tremoloPhase_ = Wrap(tremoloPhase_ + tremoloHz * seconds);
            tremolo = 1.0f - p.tremoloDepth * (0.5f + 0.5f * kSine.At(tremoloPhase_));
        }
        UpdateFilter(p.cutoffHz * current_.brightness);
        const float amp = level_ * tremolo * current_.gain * p.gain;
        if (current_.pan != panFor_) {
            // Equal-power pan: the sound keeps its loudness as it moves across.
            panFor_ = current_.pan;
            const float angle = (current_.pan + 1.0f) * (kPi / 4.0f);
            panLeft_ = std::cos(angle);
            panRight_ = std::sin(angle);
        }
        const float toLeft = panLeft_, toRight = panRight_;

        const float inc1 = std::min(hz * vibrato / sampleRate_, 0.49f);
        const float inc2 = std::min(inc1 * p.ratio2, 0.49f);
        const float ampStep = (amp - lastAmp_) / static_cast<float>(n);
        const float leftStep = (toLeft - lastLeft_) / static_cast<float>(n);
        const float rightStep = (toRight - lastRight_) / static_cast<float>(n);
        float block[kBlock];
        if (samples_ != nullptr) {
            for (int i = 0; i < n; ++i) {
                const size_t at = static_cast<size_t>(samplePosition_);
                block[i] = at < sampleCount_ ? samples_[at] : 0.0f;
                samplePosition_ += current_.pitch;
            }
        } else {
            std::fill_n(block, n, 0.0f);
            osc1_.Add(p.wave, inc1, p.pulseWidth, p.level1, block, n);
            if (p.level2 > 0.0f) osc2_.Add(p.wave2, inc2, p.pulseWidth, p.level2, block, n);
            if (p.noise > 0.0f)
                for (int i = 0; i < n; ++i) block[i] += p.noise * NextNoise();
            Filter(block, n);
        }
        float a = lastAmp_, l = lastLeft_, r = lastRight_;
        for (int i = 0; i < n; ++i) {
            a += ampStep;
            l += leftStep;
            r += rightStep;
            left[done + i] += block[i] * a * l;
            right[done + i] += block[i] * a * r;
        }
        lastAmp_ = amp;
        lastLeft_ = toLeft;
        lastRight_ = toRight;
        done += n;
        // Silent at the end of its release, or a buffer played to its end.
        if ((stage_ == Stage::Release && level_ <= 0.0f) ||
            (samples_ != nullptr && samplePosition_ >= static_cast<double>(sampleCount_)))
            stage_ = Stage::Off;
    }
}

}  // namespace citydrive
