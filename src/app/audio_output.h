#pragma once
#include <SDL.h>

#include <memory>

namespace citydrive {

class Engine;
class GameSoundscape;
class Mixer;

/// The game's sound through SDL audio: the soundscape follows each frame on the game thread and posts to the
/// mixer, which SDL's audio thread renders (lock-free, nothing allocated there). Without an audio device the
/// output stays silent, says so once, and the game runs on.
class AudioOutput {
  public:
    AudioOutput();
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool ready() const { return device_ != 0; }
    /// Follows the frame the engine has just run, `seconds` of real time long.
    void Update(Engine& engine, float seconds);

  private:
    static void Render(void* self, Uint8* stream, int bytes);

    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<GameSoundscape> soundscape_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
};

}  // namespace citydrive
