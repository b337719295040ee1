/*
 * Mixes the playing voices into interleaved stereo. The public calls only fill in a command and
 * post it; Render takes the queued commands, applies them and then mixes, so changes take effect
 * at the start of the next block. Voices are summed on two buses, world and interface, each with
 * its own gain that glides towards a target. That lets the world fall silent while interface
 * sounds go on.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {

// A change of volume or a silencing takes this long from full to nothing.
constexpr float kLevelRampSeconds = 0.03f;

/// Leaves quiet samples alone and bends loud peaks smoothly under 1, so a pile of sounds never clips hard.
float SoftLimit(float x) {
    constexpr float kKnee = 0.85f;
    const float m = std::fabs(x);
    if (m <= kKnee) return x;
    // The curve leaves the knee with slope 1, so there is no audible corner. An input of 1.0 gives
    // over = 1 and comes out as 0.85 + 0.15 * 0.762, about 0.964.
    const float over = (m - kKnee) / (1.0f - kKnee);
    return std::copysign(kKnee + (1.0f - kKnee) * std::tanh(over), x);
}

float Clamp01(float v) {
    // Clamp lets NaN through, and a NaN level would stay in the running gains for good; anything
    // not finite counts as full level.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

uint32_t Mixer::Play(const SoundPatch& patch, const VoiceControls& controls, float holdSeconds) {
    MixerCommand c;
    c.kind = MixerCommand::Kind::Play;
    c.id = nextId_++;
    // When the counter wraps past its largest value, 0 is skipped. The id is returned even if the
    // sound never starts; Set and Release then find no voice and do nothing.
    if (nextId_ == 0) nextId_ = 1;
    // Only the address is queued and it is read later in Render, so the patch must outlive this
    // call.
    c.patch = &patch;
    c.controls = controls;
    c.holdSeconds = holdSeconds;
    Post(c);
    return c.id;
}

uint32_t Mixer::PlaySamples(const float* samples, size_t count, const VoiceControls& controls) {
    MixerCommand c;
    c.kind = MixerCommand::Kind::PlaySamples;
    c.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // The samples are not copied here, so the caller's buffer has to stay alive and unchanged
    // after the call returns.
    c.samples = samples;
    c.sampleCount = count;
    c.controls = controls;
    Post(c);
    return c.id;
}

void Mixer::Set(uint32_t id, const VoiceControls& controls) {
    MixerCommand c;
    c.kind = MixerCommand::Kind::Set;
    c.id = id;
    c.controls = controls;
    Post(c);
}

void Mixer::Release(uint32_t id) {
    MixerCommand c;
    c.kind = MixerCommand::Kind::Release;
    c.id = id;
    Post(c);
}

void Mixer::SetLevels(float master, float effects, bool worldSilenced, bool allSilenced) {
    MixerCommand c;
    c.kind = MixerCommand::Kind::Levels;
    c.master = Clamp01(master);
    c.effects = Clamp01(effects);
    c.worldSilenced = worldSilenced;
    c.allSilenced = allSilenced;
    Post(c);
}

void Mixer::Post(const MixerCommand& command) {
    // A command that does not fit is dropped and counted. Relaxed order is enough for a tally that
    // guards no other data.
    if (!commands_.Push(command)) droppedCommands_.fetch_add(1, std::memory_order_relaxed);
}

SynthVoice* Mixer::FindVoice(uint32_t id) {
    // Finished voices keep their id, so `active` is tested as well.
    for (SynthVoice& v : voices_)
        if (v.active() && v.id() == id) return &v;
    return nullptr;
}

SynthVoice* Mixer::FreeVoice() {
    for (SynthVoice& v : voices_)
        if (!v.active()) return &v;
    return nullptr;
}

void Mixer::Apply(const MixerCommand& c) {
    switch (c.kind) {
        case MixerCommand::Kind::Play:
        case MixerCommand::Kind::PlaySamples: {
            SynthVoice* v = FreeVoice();
            // With every voice busy the new sound is given up; no playing voice is cut short for
            // it.
            if (v == nullptr) {
                droppedSounds_.fetch_add(1, std::memory_order_relaxed);
                return;
            }
            // The seed moves on with each sound started, so repeated plays do not share one noise
            // sequence; `| 1u` keeps the value passed on odd and so never zero.
            noiseSeed_ = noiseSeed_ * 1664525u + 1013904223u;
            if (c.kind == MixerCommand::Kind::Play)
                v->Start(*c.patch, c.controls, c.holdSeconds, c.id, noiseSeed_ | 1u, kSampleRate);
            else
                v->StartSamples(c.samples, c.sampleCount, c.controls, c.id, kSampleRate);
            return;
        }
        case MixerCommand::Kind::Set:
            if (SynthVoice* v = FindVoice(c.id)) v->SetControls(c.controls);
            return;
        case MixerCommand::Kind::Release:
            if (SynthVoice* v = FindVoice(c.id)) v->Release();
            return;
        case MixerCommand::Kind::Levels:
            // After the first block just the targets change here, and Render glides to them.
            master_ = c.master;
            effects_ = c.effects;
            worldSilenced_ = c.worldSilenced;
            allSilenced_ = c.allSilenced;
            if (!rendered_) {
                // Levels set before the first sample hold from it: a game starting muted makes no sound.
                worldGain_ = (worldSilenced_ || allSilenced_) ? 0.0f : master_ * effects_;
                interfaceGain_ = allSilenced_ ? 0.0f : master_ * effects_;
            }
            return;
    }
}

int Mixer::activeVoices() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const SynthVoice& v) { return v.active(); }));
}

void Mixer::Render(float* out, int frames) {
    MixerCommand c;
    while (commands_.Pop(c)) Apply(c);
    // Set after the commands are applied: doing it earlier would make levels queued before the
    // first block fade in instead of holding at once.
    rendered_ = true;

    // The gain change allowed per frame. At 48000 Hz it would be 1/1440, so a full fade takes 1440
    // frames, or 0.03 seconds.
    const float step = 1.0f / (kLevelRampSeconds * kSampleRate);
    const float volume = master_ * effects_;
    const float worldTarget = (worldSilenced_ || allSilenced_) ? 0.0f : volume;
    const float interfaceTarget = allSilenced_ ? 0.0f : volume;
    for (int done = 0; done < frames;) {
        // The last chunk may be shorter: with a chunk of 256, 600 frames are split into 256, 256
        // and 88.
        const int n = std::min(kChunk, frames - done);
        // Several voices are summed into the same buffers, so each chunk has to start from
        // silence.
        std::fill_n(worldLeft_.begin(), n, 0.0f);
        std::fill_n(worldRight_.begin(), n, 0.0f);
        std::fill_n(interfaceLeft_.begin(), n, 0.0f);
        std::fill_n(interfaceRight_.begin(), n, 0.0f);
        for (SynthVoice& v : voices_) {
            if (!v.active()) continue;
            if (v.bus() == SoundBus::World)
                v.Render(worldLeft_.data(), worldRight_.data(), n);
            else
                v.Render(interfaceLeft_.data(), interfaceRight_.data(), n);
        }
        float* o = out + 2 * done;
        for (int i = 0; i < n; ++i) {
            // Moving by at most one step per frame avoids clicks, and the clamp lands exactly on
            // the target instead of swinging around it. The gains carry over between chunks and
            // calls.
            worldGain_ += std::clamp(worldTarget - worldGain_, -step, step);
            interfaceGain_ += std::clamp(interfaceTarget - interfaceGain_, -step, step);
            const size_t k = static_cast<size_t>(i);
            // The limiter works on the sum of both buses, since two levels that are fine alone can
            // exceed 1 together.
            o[2 * i] = SoftLimit(worldLeft_[k] * worldGain_ + interfaceLeft_[k] * interfaceGain_);
            o[2 * i + 1] = SoftLimit(worldRight_[k] * worldGain_ + interfaceRight_[k] * interfaceGain_);
        }
        done += n;
    }
}

}  // namespace citydrive
