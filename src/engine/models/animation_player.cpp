/*
 * Tracks which named clip is playing and for how long. Play copies the clip's length and loop
 * flag, and Update adds frame time until a non-looping clip reaches that length. Enabling the
 * component can start the default clip.
 */
#include "engine/models/animation_player.h"

#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

bool AnimationPlayer::Play(const std::string& name) {
    const AnimationClip* found = nullptr;
    if (clip && clip->name == name) found = clip.get();
    // The last match wins, so a clip listed here overrides a default clip of the same name.
    for (const auto& c : clips)
        if (c && c->name == name) found = c.get();
    // An unknown name leaves the current playback untouched.
    if (!found) return false;
    current_ = name;
    elapsed_ = 0.0f;
    length_ = found->length;
    loop_ = found->loop;
    playing_ = true;
    return true;
}

bool AnimationPlayer::Play() {
    return clip ? Play(clip->name) : false;
}
void AnimationPlayer::Stop() {
    playing_ = false;
}
bool AnimationPlayer::isPlaying() const {
    return playing_;
}

void AnimationPlayer::OnEnable() {
    if (playAutomatically) Play();
}

void AnimationPlayer::Update() {
    if (!playing_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= length_ && !loop_) playing_ = false;
}

CITYDRIVE_COMPONENT(AnimationPlayer) {
    type.Field("clips", &AnimationPlayer::clips)
        .Field("clip", &AnimationPlayer::clip)
        .Field("playAutomatically", &AnimationPlayer::playAutomatically)
        .Operation("Stop", &AnimationPlayer::Stop);
}

}  // namespace citydrive
