#pragma once
#include "engine/assets.h"
#include "engine/component.h"

namespace citydrive {

class AudioSource;

/// Plays the game's short interface and mission sounds. Each cue starts its clip once on the audio source of
/// this object, overlapping whatever plays already; nothing is queued, looped or stopped.
class AudioManager : public Component {
  public:
    /// The scene's cue player; set when it starts (the last copy to start wins).
    static inline AudioManager* Instance = nullptr;

    AudioClipRef buttonClicked;        ///< button press; scene data, default none
    AudioClipRef checkpointCompleted;  ///< a mission goal was reached; default none
    AudioClipRef coinCollected;        ///< a coin was picked up; default none
    AudioClipRef missionStarter;       ///< a mission starter was touched; default none
    AudioClipRef moneyCollected;       ///< money was picked up; default none
    AudioClipRef timerbeep;            ///< one tick of a mission's last ten seconds; default none
    AudioClipRef TaxiCalling;          ///< taxi call; default none
    AudioClipRef BusStop;              ///< the school bus reached a stop; default none
    AudioClipRef PoliceSound;          ///< police sound; default none
    AudioClipRef countdownBeep;        ///< "3", "2" and "1" of a mission's start countdown; default none
    AudioClipRef countdownGo;          ///< "GO" of the start countdown; default none
    AudioClipRef missionSuccess;       ///< a mission level was finished; default none
    AudioClipRef missionFailed;        ///< a mission level failed; default none

    void Start() override;

    void PlaySoundButtonClicked();
    void PlaySoundCheckpointCompleted();
    void PlaySoundCoinCollected();
    void PlaySoundMissionStarter();
    void PlaySoundMoneyCollected();
    void PlaySoundTimerBeep();
    void PlaySoundTaxiCall();
    void PlaySoundBusStop();
    void PlaySoundPoliceStop();
    void PlaySoundCountdownBeep();
    void PlaySoundCountdownGo();
    void PlaySoundMissionSuccess();
    void PlaySoundMissionFailed();

    /// The player's volumes (0..1), applied at once and kept across runs; for a settings screen's sliders.
    void SetMasterVolume(float volume);
    void SetEffectsVolume(float volume);

  private:
    void PlayCue(const AudioClipRef& clip, const char* cue);
};

}  // namespace citydrive
