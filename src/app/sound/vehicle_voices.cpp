/*
 * Turns one vehicle's driving model into mixer voices, frame by frame. `Of` boils the model down
 * to a VehicleSoundState, and Update hands that state to the engine, screech, impact, horn and
 * siren steps with a shared gain and pan. Lasting sounds keep a voice id between frames, where 0
 * means not playing: they start once, are adjusted while they last and are released when their
 * condition ends. Impacts are one-shots, found by comparing the collision count with the previous
 * frame's.
 */
#include "app/sound/vehicle_voices.h"

#include <algorithm>
#include <cmath>

#include "app/sound/engine_profile.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_patch.h"
#include "kit/speed_units.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

namespace {

constexpr float kRevRiseRate = 2.5f;  // revs per second gained on the throttle
constexpr float kRevFallRate = 6.0f;  // revs per second lost (a change up drops them at once)
constexpr float kShiftRevs = 0.35f;   // revs just after a change up
constexpr float kSkidHoldSeconds = 0.12f;

// Limits the change to one step, with separate sizes for rising and falling; the min and max stop
// it at the target, so it cannot overshoot and swing around it.
float MoveTowards(float value, float target, float up, float down) {
    return value < target ? std::min(value + up, target) : std::max(value - down, target);
}

/// Revs the gearbox gives at a speed: the first gear from idle, every later one from a change-up point to
/// the top; standing still, the throttle revs the engine freely.
float GearboxRevs(const EngineProfile& profile, float speedFraction, float throttle) {
    const float free = 0.5f * throttle;
    if (speedFraction < 0.02f) return free;
    const float x = std::clamp(speedFraction, 0.0f, 1.0f) * static_cast<float>(profile.gears);
    // With 5 gears at half speed x is 2.5: gear 2, half way through, revs 0.35 + 0.65 * 0.5 =
    // 0.675. At top speed x is 5, and the cap keeps gear 4 with `within` at 1 instead of starting
    // a sixth gear.
    const float gear = std::min(std::floor(x), static_cast<float>(profile.gears - 1));
    const float within = std::clamp(x - gear, 0.0f, 1.0f);
    const float revs = gear < 1.0f ? within : kShiftRevs + (1.0f - kShiftRevs) * within;
    // Pulling away on full throttle, the free revs (0.5) outweigh the low gear revs, so the note
    // does not sag as the vehicle starts to roll.
    return std::clamp(std::max(revs, free) + 0.08f * throttle, 0.0f, 1.0f);
}

}  // namespace

VehicleSoundState VehicleSoundState::Of(const VehicleDriving& driving, const EngineProfile& profile,
                                        bool engineOn) {
    VehicleSoundState s;
    s.profile = &profile;
    s.engineOn = engineOn;
    // The floor of 1 km/h keeps the division below finite for a vehicle whose top speed is zero.
    const float top = std::max(1.0f, driving.maxSpeed) / kKmhPerMps;
    s.speedFraction = std::isfinite(driving.forwardSpeed) ? std::fabs(driving.forwardSpeed) / top : 0.0f;
    s.throttle = std::clamp(std::fabs(driving.throttleInput), 0.0f, 1.0f);
    s.skidding = driving.isSkidding;
    s.slipSpeed = std::isfinite(driving.lateralSpeed) ? std::fabs(driving.lateralSpeed) : 0.0f;
    s.horn = driving.hornInput;
    s.siren = driving.sirenOn;
    s.impacts = driving.impactCount;
    s.impactSpeed = driving.lastImpactSpeed;
    return s;
}

// `s.profile` must be set: it is dereferenced here even when the engine is off, since the horn
// takes its pitch from it.
void VehicleVoices::Update(const VehicleSoundState& s, float seconds, float gain, float pan, Mixer& mixer) {
    const EngineProfile& profile = *s.profile;
    UpdateEngine(s, seconds, gain, pan, mixer);
    UpdateScreech(s, seconds, gain, pan, mixer);
    UpdateImpacts(s, gain, pan, mixer);
    Hold(horn_, s.horn, "horn", profile.hornPitch, gain, pan, mixer);
    Hold(siren_, s.siren, "siren", 1.0f, gain, pan, mixer);
}

void VehicleVoices::UpdateEngine(const VehicleSoundState& s, float seconds, float gain, float pan,
                                 Mixer& mixer) {
    const EngineProfile& profile = *s.profile;
    // Revs go back to idle here, so a restarted engine climbs from 0 rather than from its old
    // note.
    if (!s.engineOn) {
        if (engine_ != 0) mixer.Release(engine_);
        engine_ = 0;
        engineHz_ = 0.0f;
        revs_ = 0.0f;
        return;
    }
    // The steps scale with `seconds`, so the pace does not depend on the frame rate: idle to top
    // takes 0.4 s, top to idle about 0.17 s.
    revs_ = MoveTowards(revs_, GearboxRevs(profile, s.speedFraction, s.throttle), kRevRiseRate * seconds,
                        kRevFallRate * seconds);
    engineHz_ = profile.Hz(revs_);
    VoiceControls c;
    // Pitch is relative to the idle note, so 1 plays the patch at idle.
    c.pitch = engineHz_ / profile.idleHz;
    // The three weights add up to 1, so full throttle at top revs reaches exactly `gain`.
    c.gain = gain * (0.45f + 0.35f * s.throttle + 0.2f * revs_);
    c.pan = pan;
    c.brightness = 0.7f + 0.8f * s.throttle + 0.5f * revs_;
    if (engine_ == 0)
        engine_ = mixer.Play(profile.EnginePatch(), c);
    else
        mixer.Set(engine_, c);
}

void VehicleVoices::UpdateScreech(const VehicleSoundState& s, float seconds, float gain, float pan,
                                  Mixer& mixer) {
    skidHold_ = s.skidding ? kSkidHoldSeconds : std::max(0.0f, skidHold_ - seconds);
    // A slip of 2 m/s gives 0.5; the lower bound keeps a slight slide, or the hold after one,
    // audible at 0.35.
    const float strength = std::clamp(s.slipSpeed / 4.0f, 0.35f, 1.0f);
    const float pitch = 0.9f + 0.25f * std::min(s.speedFraction, 1.0f);
    Hold(screech_, skidHold_ > 0.0f, "screech", pitch, gain * strength, pan, mixer);
}

void VehicleVoices::UpdateImpacts(const VehicleSoundState& s, float gain, float pan, Mixer& mixer) {
    // Several collisions since the last frame make one thump, at the speed of the latest.
    const bool fresh = impactsHeard_ >= 0 && s.impacts > impactsHeard_;
    impactsHeard_ = s.impacts;
    // Written as a negated >= so that a NaN speed is dropped too.
    if (!fresh || !(s.impactSpeed >= kQuietImpact)) return;
    // Harder hits are louder, brighter and deeper.
    const float strength =
        std::clamp((s.impactSpeed - kQuietImpact) / (kHardImpact - kQuietImpact), 0.0f, 1.0f);
    // At 6.5 m/s strength is 0.5, which gives 0.575 of the gain and both brightness and pitch at
    // 1.0.
    VoiceControls c;
    c.gain = gain * (0.15f + 0.85f * strength);
    c.pan = pan;
    c.brightness = 0.4f + 1.2f * strength;
    c.pitch = 1.2f - 0.4f * strength;
    mixer.Play(*SoundPatch::Find("impact"), c);
}

// Starts, adjusts or releases a lasting sound according to `on`, keeping its id in `voice`. Should
// Play return 0, the next frame tries again. `patch` must be a name SoundPatch::Find knows, as the
// result is dereferenced unchecked.
void VehicleVoices::Hold(uint32_t& voice, bool on, const char* patch, float pitch, float gain, float pan,
                         Mixer& mixer) {
    if (!on) {
        if (voice != 0) mixer.Release(voice);
        voice = 0;
        return;
    }
    VoiceControls c;
    c.pitch = pitch;
    c.gain = gain;
    c.pan = pan;
    if (voice == 0)
        voice = mixer.Play(*SoundPatch::Find(patch), c);
    else
        mixer.Set(voice, c);
}

void VehicleVoices::Stop(Mixer& mixer) {
    // Clearing the ids lets a later Update start fresh voices instead of adjusting released ones.
    for (uint32_t* voice : {&engine_, &screech_, &horn_, &siren_}) {
        if (*voice != 0) mixer.Release(*voice);
        *voice = 0;
    }
    revs_ = engineHz_ = 0.0f;
}

}  // namespace citydrive
