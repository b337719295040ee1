#pragma once
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_system.h"

namespace citydrive {

/// Plays the engine's one-shots through SDL audio: clips from WAV files under assets/, or tones synthesised
/// from a clip's `tone` and `length` when it names no file (or the file cannot be read). Sounds are mixed in
/// SDL's audio thread; everything else happens on the game thread. Without an audio device the output stays
/// silent (one log line says why) and the game runs on.
class AudioOutput {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr size_t kMaxVoices = 32;

    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool ready() const { return device_ != 0; }
    void Play(const PlayedSound& sound);
    /// Pauses every sound (the game's global audio pause, or the window losing focus).
    void SetPaused(bool paused);

    /// Mono float samples at kSampleRate of a synthesised tone: a sine at `hz` with a short attack and a
    /// decay over `seconds`.
    static std::vector<float> Tone(float hz, float seconds);

  private:
    struct Voice {
        std::shared_ptr<const std::vector<float>> samples;
        size_t position = 0;
        float volume = 1.0f;
    };
    static void Mix(void* self, Uint8* stream, int bytes);
    std::shared_ptr<const std::vector<float>> Samples(const AudioClip& clip);
    std::shared_ptr<const std::vector<float>> LoadWav(const std::string& file);

    SDL_AudioDeviceID device_ = 0;
    bool paused_ = false;
    bool subsystemStarted_ = false;
    std::vector<Voice> voices_;  ///< guarded by the device lock
    std::map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
};

}  // namespace citydrive
