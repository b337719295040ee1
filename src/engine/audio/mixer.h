#pragma once
// The game's mixer: a fixed set of synth voices summed into stereo, with a master and an effects volume
// and two groups (world and interface) that can fall silent separately. It knows no platform: the SDL
// callback, the offline WAV renderer and the tests all call Render the same way.
//
// Threads: the game thread calls Play, Set, Release and SetLevels, which only post commands to a lock-free
// ring; the audio thread calls Render, which applies the posted commands and mixes. Render takes no lock
// and allocates nothing. When the ring is full a command is dropped (and counted); when every voice is
// busy a new sound is dropped rather than cutting one off mid-way.
#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/mixer_command.h"
#include "engine/audio/spsc_queue.h"
#include "engine/audio/synth_voice.h"

namespace citydrive {

class Mixer {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr size_t kVoices = 48;
    static constexpr size_t kQueueLength = 1024;

    // Game thread.
    /// Starts `patch`; returns the voice's id for Set and Release (never 0).
    uint32_t Play(const SoundPatch& patch, const VoiceControls& controls = {}, float holdSeconds = 0.0f);
    /// Starts a buffer of mono samples at kSampleRate; the buffer must outlive the mixer.
    uint32_t PlaySamples(const float* samples, size_t count, const VoiceControls& controls = {});
    /// New controls for a sounding voice (ignored once it has ended).
    void Set(uint32_t id, const VoiceControls& controls);
    /// Lets a voice fade out through its release.
    void Release(uint32_t id);
    /// Volumes (each clamped to 0..1) and the silencing of world sounds or of everything; each fades.
    void SetLevels(float master, float effects, bool worldSilenced, bool allSilenced);
    /// Commands lost because the ring was full, and sounds lost because every voice was busy.
    uint32_t droppedCommands() const { return droppedCommands_.load(std::memory_order_relaxed); }
    uint32_t droppedSounds() const { return droppedSounds_.load(std::memory_order_relaxed); }

    // Audio thread.
    /// Applies the posted commands, then writes `frames` interleaved stereo samples (left, right).
    void Render(float* interleavedStereo, int frames);
    /// Voices sounding after the last Render.
    int activeVoices() const;

  private:
    static constexpr int kChunk = 256;
    void Post(const MixerCommand& command);
    void Apply(const MixerCommand& command);
    SynthVoice* FindVoice(uint32_t id);
    SynthVoice* FreeVoice();

    SpscQueue<MixerCommand, kQueueLength> commands_;
    uint32_t nextId_ = 1;  // game thread
    std::atomic<uint32_t> droppedCommands_{0};
    std::atomic<uint32_t> droppedSounds_{0};

    // Audio thread.
    std::array<SynthVoice, kVoices> voices_{};
    uint32_t noiseSeed_ = 0x2545F491u;
    float master_ = 1.0f, effects_ = 1.0f;
    bool worldSilenced_ = false, allSilenced_ = false;
    bool rendered_ = false;                          ///< Render has run (levels fade from then on)
    float worldGain_ = 1.0f, interfaceGain_ = 1.0f;  // ramped towards their targets
    std::array<float, kChunk> worldLeft_{}, worldRight_{}, interfaceLeft_{}, interfaceRight_{};
};

}  // namespace citydrive
