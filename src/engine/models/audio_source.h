#pragma once
#include "engine/assets.h"
#include "engine/component.h"

namespace citydrive {

/// Plays clips on its object. One-shots overlap; the engine's audio model records them for the back end.
class AudioSource : public Component {
  public:
    AudioClipRef clip;         ///< clip for Play, may be null
    float volume = 1.0f;       ///< 0..1, default 1
    bool playOnAwake = false;  ///< starts `clip` when enabled, default false
    bool loop = false;         ///< default false
    bool mute = false;         ///< default false

    /// Starts `oneShot` (or nothing when null) at `volumeScale` of `volume`; nothing while audio is paused.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Number of sounds this source started.
    int playCount() const { return playCount_; }

    void OnEnable() override;

  private:
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace citydrive
