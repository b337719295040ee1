/*
 * Plays the game's short sounds and passes volume changes on to SoundSettings. Each PlaySound
 * method hands its own clip, with the clip's name, to PlayCue, which plays it through the
 * AudioSource on the same object. Start publishes the component through Instance.
 */
#include "state/audio_manager.h"

#include "engine/log.h"
#include "engine/models/audio_source.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "state/sound_settings.h"

namespace citydrive {

// Instance is published here rather than on construction, so code that reaches the manager through
// it depends on Start having run.
void AudioManager::Start() {
    PublishInstance(Instance);
}

// The shared path of the PlaySound methods. The clip decides what is heard; cue is used just for
// the warning, so a wrong name there would mislead the log but not change the sound.
void AudioManager::PlayCue(const AudioClipRef& clip, const char* cue) {
    // Looked up on each call instead of being kept, so there is no stored pointer to go stale if
    // the AudioSource is removed.
    AudioSource* source = GetComponent<AudioSource>();
    if (source == nullptr) {
        Log::Warningf("AudioManager on \"{}\" has no AudioSource; {} is not played", name(), cue);
        return;
    }
    source->PlayOneShot(clip);
}

void AudioManager::PlaySoundButtonClicked() {
    PlayCue(buttonClicked, "buttonClicked");
}
void AudioManager::PlaySoundCheckpointCompleted() {
    PlayCue(checkpointCompleted, "checkpointCompleted");
}
void AudioManager::PlaySoundCoinCollected() {
    PlayCue(coinCollected, "coinCollected");
}
void AudioManager::PlaySoundMissionStarter() {
    PlayCue(missionStarter, "missionStarter");
}
void AudioManager::PlaySoundMoneyCollected() {
    PlayCue(moneyCollected, "moneyCollected");
}
void AudioManager::PlaySoundTimerBeep() {
    PlayCue(timerbeep, "timerbeep");
}
void AudioManager::PlaySoundTaxiCall() {
    PlayCue(TaxiCalling, "TaxiCalling");
}
void AudioManager::PlaySoundBusStop() {
    PlayCue(BusStop, "BusStop");
}
void AudioManager::PlaySoundPoliceStop() {
    PlayCue(PoliceSound, "PoliceSound");
}
void AudioManager::PlaySoundCountdownBeep() {
    PlayCue(countdownBeep, "countdownBeep");
}
void AudioManager::PlaySoundCountdownGo() {
    PlayCue(countdownGo, "countdownGo");
}
void AudioManager::PlaySoundMissionSuccess() {
    PlayCue(missionSuccess, "missionSuccess");
}
void AudioManager::PlaySoundMissionFailed() {
    PlayCue(missionFailed, "missionFailed");
}

// The volume is passed on as given, with no range check here: 0.5 arrives as 0.5. No AudioSource
// is needed for this, unlike for the cues.
void AudioManager::SetMasterVolume(float volume) {
    SoundSettings::SetMasterVolume(gameObject().scene().engine(), volume);
}
void AudioManager::SetEffectsVolume(float volume) {
    SoundSettings::SetEffectsVolume(gameObject().scene().engine(), volume);
}

// Registers the clips as fields and the play and volume methods as operations under their own
// names. A new cue needs its field and its operation added here as well as its method.
CITYDRIVE_COMPONENT(AudioManager) {
    using A = AudioManager;
    type.Field("buttonClicked", &A::buttonClicked)
        .Field("checkpointCompleted", &A::checkpointCompleted)
        .Field("coinCollected", &A::coinCollected)
        .Field("missionStarter", &A::missionStarter)
        .Field("moneyCollected", &A::moneyCollected)
        .Field("timerbeep", &A::timerbeep)
        .Field("TaxiCalling", &A::TaxiCalling)
        .Field("BusStop", &A::BusStop)
        .Field("PoliceSound", &A::PoliceSound)
        .Field("countdownBeep", &A::countdownBeep)
        .Field("countdownGo", &A::countdownGo)
        .Field("missionSuccess", &A::missionSuccess)
        .Field("missionFailed", &A::missionFailed)
        .Operation("PlaySoundButtonClicked", &A::PlaySoundButtonClicked)
        .Operation("PlaySoundCheckpointCompleted", &A::PlaySoundCheckpointCompleted)
        .Operation("PlaySoundCoinCollected", &A::PlaySoundCoinCollected)
        .Operation("PlaySoundMissionStarter", &A::PlaySoundMissionStarter)
        .Operation("PlaySoundMoneyCollected", &A::PlaySoundMoneyCollected)
        .Operation("PlaySoundTimerBeep", &A::PlaySoundTimerBeep)
        .Operation("PlaySoundTaxiCall", &A::PlaySoundTaxiCall)
        .Operation("PlaySoundBusStop", &A::PlaySoundBusStop)
        .Operation("PlaySoundPoliceStop", &A::PlaySoundPoliceStop)
        .Operation("PlaySoundCountdownBeep", &A::PlaySoundCountdownBeep)
        .Operation("PlaySoundCountdownGo", &A::PlaySoundCountdownGo)
        .Operation("PlaySoundMissionSuccess", &A::PlaySoundMissionSuccess)
        .Operation("PlaySoundMissionFailed", &A::PlaySoundMissionFailed)
        .Operation("SetMasterVolume", &A::SetMasterVolume)
        .Operation("SetEffectsVolume", &A::SetEffectsVolume);
}

}  // namespace citydrive
