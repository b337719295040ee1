/*
 * Turns play requests into records for the engine's audio model and times the main clip. Play
 * marks the source as playing, then sends its clip through PlayOneShot; Update counts unscaled
 * time up to the clip's length. One-shots started directly leave that timing alone.
 */
#include "engine/models/audio_source.h"

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!oneShot || mute) return;
    Engine& engine = gameObject().scene().engine();
    if (engine.audio().paused) return;
    ++playCount_;
    const Time& clock = engine.time();
    engine.audio().Record({oneShot, gameObject().name(), volume * volumeScale, clock.frames(),
                           clock.unscaledElapsed(), clock.elapsed()});
}

void AudioSource::Play() {
    if (!clip) return;
    // Set before PlayOneShot, which may return early: a muted source still counts as playing.
    playing_ = true;
    playedSeconds_ = 0.0f;
    PlayOneShot(clip);
}

void AudioSource::Update() {
    // Looping time is not counted, so clearing `loop` later resumes from the earlier total.
    if (!playing_ || loop || !clip) return;
    if (gameObject().scene().engine().audio().paused) return;
    playedSeconds_ += Time::unscaledDeltaTime();
    if (playedSeconds_ >= clip->length) playing_ = false;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

CITYDRIVE_COMPONENT(AudioSource) {
    type.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

}  // namespace citydrive
