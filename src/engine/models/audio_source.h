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
    /// Starts `clip`; `isPlaying` holds until the clip's length has played (in real time, not while audio
    /// is paused), for ever when `loop` is set, or until Stop or the source is disabled.
    void Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    /// Number of sounds this source started.
    int playCount() const { return playCount_; }

    void OnEnable() override;
    void OnDisable() override { playing_ = false; }
    void Update() override;

  private:
    bool playing_ = false;
    float playedSeconds_ = 0.0f;  // of the clip started by Play
    int playCount_ = 0;
};

}  // namespace citydrive
