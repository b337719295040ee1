#pragma once
// One sounding voice: a patch (or a buffer of samples) played with live controls. Voices are plain values,
// preallocated by the mixer and reused, so starting, changing and ending a sound allocates nothing.
//
// Everything that changes while a voice sounds changes gradually: the envelope has no steps (an attack from
// the current level, a straight release to exactly zero), and the game's controls are ramped over a few
// milliseconds, so neither a start, a stop, nor a sudden change of loudness or position clicks. Levels,
// pitches and filter settings are worked out every `kBlock` samples and interpolated in between.
#include <cstddef>
#include <cstdint>

#include "engine/audio/sound_patch.h"

namespace citydrive {

/// What the game steers on a sounding voice.
struct VoiceControls {
    float pitch = 1.0f;       ///< frequency factor over the patch's, default 1
    float gain = 1.0f;        ///< loudness factor, 0.., default 1
    float pan = 0.0f;         ///< -1 left .. 1 right, default 0 (centre)
    float brightness = 1.0f;  ///< factor on the filter frequency, default 1
};

class SynthVoice {
  public:
    /// Samples worked out together; controls and the envelope move once per block.
    static constexpr int kBlock = 32;

    /// Starts `patch`. `holdSeconds` above 0 replaces the patch's own hold (a clip's length).
    void Start(const SoundPatch& patch, const VoiceControls& controls, float holdSeconds, uint32_t id,
               uint32_t noiseSeed, float sampleRate);
    /// Starts a buffer of mono samples at `sampleRate` (the buffer must outlive the voice).
    void StartSamples(const float* samples, size_t count, const VoiceControls& controls, uint32_t id,
                      float sampleRate);
    /// New targets for the controls; the voice glides to them.
    void SetControls(const VoiceControls& controls) { target_ = controls; }
    /// Starts the release; the voice ends when it reaches silence.
    void Release();
    /// Ends at once within a few milliseconds (a voice taken for a newer sound).
    void FadeOut();

    bool active() const { return stage_ != Stage::Off; }
    uint32_t id() const { return id_; }
    SoundBus bus() const { return patch_ ? patch_->bus : SoundBus::Interface; }
    /// Seconds since the start.
    float age() const { return time_; }

    /// Adds `frames` samples of the voice to `left` and `right`. At most kBlock × 64 frames per call.
    void Render(float* left, float* right, int frames);

  private:
    enum class Stage : uint8_t { Off, Attack, Decay, Release };
    struct Oscillator {
        float phase = 0.0f;
        /// Adds `n` samples of `wave` at `level` to `out` (one switch per block, not per sample).
        void Add(Wave wave, float increment, float pulseWidth, float level, float* out, int n);
    };
    void AdvanceEnvelope(float seconds);
    float NoteRatio() const;
    float NextNoise();
    void UpdateControls(float seconds);
    void UpdateFilter(float cutoffHz);
    /// Filters `n` samples in place.
    void Filter(float* samples, int n);

    const SoundPatch* patch_ = nullptr;
    const float* samples_ = nullptr;
    size_t sampleCount_ = 0;
    double samplePosition_ = 0.0;
    float sampleRate_ = 44100.0f;
    uint32_t id_ = 0;
    Stage stage_ = Stage::Off;
    float hold_ = 0.0f;
    float release_ = 0.05f;
    float level_ = 0.0f;        ///< envelope level
    float releaseRate_ = 0.0f;  ///< level lost per second in the release
    float time_ = 0.0f;
    int note_ = 0;
    VoiceControls target_;
    VoiceControls current_;
    Oscillator osc1_, osc2_;
    float vibratoPhase_ = 0.0f;
    float tremoloPhase_ = 0.0f;
    uint32_t noise_ = 1;
    float lastAmp_ = 0.0f;  ///< loudness at the end of the previous block
    float lastLeft_ = 0.0f, lastRight_ = 0.0f;
    // Per-block factors worked out at the start (a full block always lasts the same).
    float blockSeconds_ = 0.0f, blockDecay_ = 0.0f, blockGlide_ = 0.0f;
    float panFor_ = 2.0f, panLeft_ = 0.0f, panRight_ = 0.0f;  ///< pan gains, for the pan `panFor_`
    float filterHz_ = -1.0f;                                  ///< the filter's frequency now
    // State-variable filter.
    float a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f, k_ = 1.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

}  // namespace citydrive
