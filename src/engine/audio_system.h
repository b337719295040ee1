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

/// The engine's audio model: the global pause switch and the record of sounds started. The SDL back end
/// drains `TakeNew` each frame; tests read `played`.
class AudioSystem {
  public:
    /// Global pause (the listener's pause): while set, sources start no sound.
    bool paused = false;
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
