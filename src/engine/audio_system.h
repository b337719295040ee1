#pragma once
#include <string>
#include <vector>

#include "engine/assets.h"

namespace citydrive {

/// A sound started by an audio source, as the audio back end (or a test) sees it.
struct PlayedSound {
    AudioClipRef clip;       ///< what was played
    std::string sourceName;  ///< name of the object of the source
    float volume = 1.0f;     ///< 0..1
    int frame = 0;           ///< engine frame
    float time = 0.0f;       ///< real seconds since the engine started
    float gameTime = 0.0f;   ///< scaled seconds since the engine started (what mission timers count)
};

/// The engine's audio model: the global pause switch, the player's volumes and the record of sounds started.
/// The sound back end drains `TakeNew` each frame and follows the rest; tests read `played`.
class AudioSystem {
  public:
    /// Global pause (the listener's pause): while set, sources start no sound and everything falls silent.
    bool paused = false;
    /// Loudness of everything, 0..1, default 1 (the game keeps the player's choice; see SoundSettings).
    float masterVolume = 1.0f;
    /// Loudness of the sound effects (every sound the game makes), 0..1, default 1.
    float effectsVolume = 1.0f;
    void Record(PlayedSound sound);
    const std::vector<PlayedSound>& played() const { return played_; }
    /// Sounds started since the last call (for the back end).
    std::vector<PlayedSound> TakeNew();
    void Clear() {
        played_.clear();
        drained_ = 0;
    }

  private:
    std::vector<PlayedSound> played_;
    size_t drained_ = 0;
};

}  // namespace citydrive
