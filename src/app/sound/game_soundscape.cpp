/*
 * Plays the game through a Mixer: single cues taken from the engine's audio, and lasting voices
 * for the player's vehicle and the nearest traffic. Update drives it all, handling a scene change
 * first, then levels, new cues and vehicles. vehicles_ is looked up only now and then, candidates_
 * is rebuilt on each update, and heard_ carries voices from one update to the next. vehicles_ and
 * heard_ hold plain pointers to vehicles, which is why the scene check has to come before any
 * other use.
 */
#include "app/sound/game_soundscape.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "app/sound/engine_profile.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_patch.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "kit/ai_driving.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

namespace {

// The list of vehicles is looked up again this often (frames); new traffic is heard within half a second.
constexpr int kRefreshFrames = 30;
// Sounds this close to the listener sit in the middle rather than jumping from side to side.
constexpr float kCentreRadius = 4.0f;
// The last part of the hearing radius fades a vehicle out instead of cutting it off.
constexpr float kEdgeFraction = 0.3f;

// Traffic without an AiDriving component, or in any other state, has its engine off. The driven
// vehicle is not tested here, since UpdateVehicles takes its engine as running.
bool EngineRuns(const VehicleDriving& driving) {
    const auto* ai = driving.gameObject().GetComponent<AiDriving>();
    if (ai == nullptr) return false;
    return ai->vehicleStatus == VehicleStatus::AI || ai->vehicleStatus == VehicleStatus::MissionAi ||
           ai->vehicleStatus == VehicleStatus::EmptyOn;
}

}  // namespace

GameSoundscape::GameSoundscape(Mixer& mixer) : mixer_(mixer) {
    candidates_.reserve(256);
    // Leaves room for the player's vehicle beside the traffic. The list can grow past this for a
    // moment, as UpdateVehicles adds new vehicles before it erases old ones.
    heard_.reserve(kTrafficHeard + 2);
}

void GameSoundscape::Place(const Listener& listener, const Vec3& position, float& gain, float& pan) {
    // Height is left out, so distance and side are measured on the ground plane.
    const Vec3 offset{position.x - listener.position.x, 0.0f, position.z - listener.position.z};
    const float d = glm::length(offset);
    // A position that is not finite ends up silent instead of passing NaN on to the mixer.
    if (!std::isfinite(d) || d >= kHearingRadius) {
        gain = 0.0f;
        pan = 0.0f;
        return;
    }
    // Beyond full loudness the gain falls as one over the distance, so twice that radius gives
    // 0.5. The next line multiplies in the edge fade, which is 1 up to the last 30 percent of the
    // hearing radius, 0.5 halfway through that band and 0 at its rim.
    gain = d <= kFullLoudnessRadius ? 1.0f : kFullLoudnessRadius / d;
    gain *= std::clamp((kHearingRadius - d) / (kEdgeFraction * kHearingRadius), 0.0f, 1.0f);
    // The dot product over d runs from -1 (left) to 1 (right), and the second factor weakens it
    // near the listener: a sound 1 unit away, straight to the right, gets 1 / 4 = 0.25. At almost
    // no distance there is no direction to divide out.
    pan = d > 1e-3f ? std::clamp(glm::dot(offset, listener.right) / d, -1.0f, 1.0f) *
                          std::clamp(d / kCentreRadius, 0.0f, 1.0f)
                    : 0.0f;
}

GameSoundscape::Listener GameSoundscape::FindListener() {
    Listener l;
    const Camera* camera = Camera::Main();
    if (camera != nullptr) {
        // The target comes first, so sounds are placed around what the camera follows.
        l.position = camera->target != nullptr ? camera->target->position() : camera->transform().position();
        // The screen's right in the world: +x, turned with the view when the camera turns with its target.
        if (camera->rotateWithTarget) {
            const float yaw = glm::radians(YawOf(camera->transform().rotation()));
            // Yaw 0 gives +x and yaw 90 degrees gives -z.
            l.right = {std::cos(yaw), 0.0f, -std::sin(yaw)};
        }
    } else if (const TrafficController* traffic = TrafficController::instance) {
        // Without a camera the driven vehicle is the listener, else the player; with neither, the
        // default position stays.
        if (const GameObject* vehicle = traffic->DrivenVehicle())
            l.position = vehicle->transform().position();
        else if (traffic->player != nullptr)
            l.position = traffic->player->transform().position();
    }
    return l;
}

void GameSoundscape::Update(Engine& engine, float seconds) {
    if (engine.sceneChangeCount() != sceneChanges_) {
        // The old scene's vehicles are gone: forget them before anything looks at them.
        sceneChanges_ = engine.sceneChangeCount();
        StopAll();
        vehicles_.clear();
        // The next decrement takes this below zero, so UpdateVehicles rebuilds the list within the
        // same update.
        refreshCountdown_ = 0;
    }
    UpdateLevels(engine);
    for (const PlayedSound& sound : engine.audio().TakeNew()) PlayCue(sound);
    UpdateVehicles(engine, seconds);
}

void GameSoundscape::StopAll() {
    for (Heard& h : heard_) h.voices.Stop(mixer_);
    heard_.clear();
    playerVehicle_ = nullptr;
}

float GameSoundscape::playerEngineHz() const {
    for (const Heard& h : heard_)
        if (h.vehicle == playerVehicle_ && playerVehicle_ != nullptr) return h.voices.engineHz();
    return 0.0f;
}

void GameSoundscape::UpdateLevels(Engine& engine) {
    // A time scale of zero silences the world only; the audio pause silences everything.
    const Levels now{engine.audio().masterVolume, engine.audio().effectsVolume, engine.time().scale() <= 0.0f,
                     engine.audio().paused};
    // The mixer is told only about changes; an empty levels_ always gets through.
    if (levels_ && *levels_ == now) return;
    levels_ = now;
    mixer_.SetLevels(now.master, now.effects, now.worldSilenced, now.allSilenced);
}

void GameSoundscape::PlayCue(const PlayedSound& sound) {
    // Tries the clip's synthesised patch, then its file, then a plain tone; a patch or file that
    // gives nothing falls through to the next.
    if (!sound.clip) return;
    const AudioClip& clip = *sound.clip;
    VoiceControls c;
    // clamp would let NaN through, so a volume that is not finite plays at full gain.
    c.gain = std::isfinite(sound.volume) ? std::clamp(sound.volume, 0.0f, 1.0f) : 1.0f;
    if (!clip.synth.empty())
        if (const SoundPatch* patch = SoundPatch::Find(clip.synth)) {
            mixer_.Play(*patch, c);
            return;
        }
    if (!clip.file.empty())
        if (const std::vector<float>* samples = samples_.Of(clip.file)) {
            mixer_.PlaySamples(samples->data(), samples->size(), c);
            return;
        }
    const SoundPatch& tone = *SoundPatch::Find("tone");
    // Pitch is a factor on the patch's own note: if tone.hz were 440, a clip tone of 880 would
    // give 2.
    c.pitch = std::clamp(clip.tone, 20.0f, 20000.0f) / tone.hz;
    mixer_.Play(tone, c, std::clamp(clip.length, 0.02f, 5.0f));
}

void GameSoundscape::RefreshVehicleList(Engine& engine) {
    vehicles_.clear();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (Component* c : scene->components())
            if (auto* driving = dynamic_cast<VehicleDriving*>(c)) vehicles_.push_back(driving);
}

GameSoundscape::Heard& GameSoundscape::HeardFor(const VehicleDriving* vehicle) {
    for (Heard& h : heard_)
        if (h.vehicle == vehicle) return h;
    // The returned reference holds only until the next new vehicle is added, which may move the
    // list.
    heard_.push_back(Heard{vehicle, {}, false});
    return heard_.back();
}

void GameSoundscape::UpdateVehicles(Engine& engine, float seconds) {
    if (--refreshCountdown_ <= 0) {
        RefreshVehicleList(engine);
        refreshCountdown_ = kRefreshFrames;
    }
    const Listener listener = FindListener();
    const TrafficController* traffic = TrafficController::instance;
    const GameObject* driven = traffic != nullptr ? traffic->DrivenVehicle() : nullptr;

    // The player's vehicle, and the nearest traffic with something to be heard.
    playerVehicle_ = nullptr;
    candidates_.clear();
    for (VehicleDriving* v : vehicles_) {
        // The list can be many frames old, so each entry is tested again before use.
        if (v->destroyed() || v->gameObject().destroyed() || !v->gameObject().activeInHierarchy()) continue;
        if (&v->gameObject() == driven) {
            // The player's vehicle skips the distance and engine tests and takes none of the
            // traffic's places.
            playerVehicle_ = v;
            continue;
        }
        const bool engineOn = EngineRuns(*v);
        if (!engineOn && !v->sirenOn && !v->hornInput) continue;
        const Vec3 p = v->transform().position();
        const float d = std::hypot(p.x - listener.position.x, p.z - listener.position.z);
        if (std::isfinite(d) && d < kHearingRadius) candidates_.push_back({v, d, engineOn});
    }
    // Only the nearest few need sorting: if kTrafficHeard were 8, then 40 candidates would shrink
    // to the closest 8, in order.
    const size_t keep = std::min(candidates_.size(), kTrafficHeard);
    std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<long>(keep), candidates_.end(),
                      [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    candidates_.resize(keep);

    // Clears the marks, which follow sets again for each vehicle still heard. Those left unmarked
    // are stopped and then erased, in that order, because erasing drops the voices that Stop
    // needs.
    for (Heard& h : heard_) h.wanted = false;
    const auto follow = [&](VehicleDriving& v, bool engineOn, float loudness) {
        Heard& h = HeardFor(&v);
        h.wanted = true;
        float gain = 0.0f, pan = 0.0f;
        Place(listener, v.transform().position(), gain, pan);
        const VehicleSoundState state = VehicleSoundState::Of(v, EngineProfile::Of(v.gameObject()), engineOn);
        h.voices.Update(state, seconds, gain * loudness, pan, mixer_);
    };
    if (playerVehicle_ != nullptr) follow(*playerVehicle_, true, 1.0f);
    for (const Candidate& c : candidates_) follow(*c.vehicle, c.engineOn, kTrafficLoudness);

    // Vehicles no longer heard fade out.
    for (Heard& h : heard_)
        if (!h.wanted) h.voices.Stop(mixer_);
    std::erase_if(heard_, [](const Heard& h) { return !h.wanted; });
}

}  // namespace citydrive
