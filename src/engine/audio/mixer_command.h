#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/audio/synth_voice.h"

namespace citydrive {

/// One instruction from the game thread to the mixer, passed by value through its queue.
struct MixerCommand {
    enum class Kind : uint8_t { Play, PlaySamples, Set, Release, Levels };
    Kind kind = Kind::Set;
    uint32_t id = 0;                    ///< the voice (Play, PlaySamples, Set, Release)
    const SoundPatch* patch = nullptr;  ///< Play
    const float* samples = nullptr;     ///< PlaySamples: mono samples that outlive the mixer
    size_t sampleCount = 0;             ///< PlaySamples
    float holdSeconds = 0.0f;           ///< Play: above 0 replaces the patch's hold
    VoiceControls controls;             ///< Play, PlaySamples, Set
    float master = 1.0f;                ///< Levels: master volume 0..1
    float effects = 1.0f;               ///< Levels: sound effects volume 0..1
    bool worldSilenced = false;         ///< Levels: world sounds fade out (time stands still)
    bool allSilenced = false;           ///< Levels: everything fades out (the engine's audio pause)
};

}  // namespace citydrive
