#pragma once
// What the player hears, worked out on the game thread once per frame from the engine's models and posted to
// the mixer: the cues the game started (each clip's designed sound), the vehicle the player drives, and the
// traffic nearest the player, each placed by distance (quieter further off, gone past `kHearingRadius`) and
// direction (panned by where it is on the player's screen). World sounds fall silent while the game's time
// stands still and everything while the engine's audio is paused; the volumes follow the player's settings.
// The same soundscape feeds the speakers and the offline renderer, so what `citydrive audio` writes is what a
// player hears.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/sound/clip_samples.h"
#include "app/sound/vehicle_voices.h"
#include "engine/math.h"

namespace citydrive {

class Engine;
class Mixer;
class VehicleDriving;
struct PlayedSound;

class GameSoundscape {
  public:
    /// Vehicles further than this are not heard, metres.
    static constexpr float kHearingRadius = 60.0f;
    /// Within this a vehicle is heard at full loudness; beyond it loudness falls with distance, metres.
    static constexpr float kFullLoudnessRadius = 6.0f;
    /// Traffic vehicles heard at once, besides the player's own.
    static constexpr size_t kTrafficHeard = 6;
    /// Loudness of traffic against the player's own vehicle at the same distance.
    static constexpr float kTrafficLoudness = 0.7f;

    explicit GameSoundscape(Mixer& mixer);
    GameSoundscape(const GameSoundscape&) = delete;
    GameSoundscape& operator=(const GameSoundscape&) = delete;

    /// Follows the frame the engine has just run, `seconds` of real time after the last.
    void Update(Engine& engine, float seconds);
    /// Lets every sound of the world fade out.
    void StopAll();

    /// Where the listener is and which way is right on the player's screen.
    struct Listener {
        Vec3 position{0, 0, 0};
        Vec3 right{1, 0, 0};
    };
    /// Loudness (0..1) and pan (-1 left .. 1 right) of a sound at `position` for `listener`.
    static void Place(const Listener& listener, const Vec3& position, float& gain, float& pan);
    /// The listener of the engine's current frame: the player (driving or on foot), seen by the main camera.
    static Listener FindListener();

    /// The engine note of the vehicle the player drives, Hz (0 on foot); for tests and tools.
    float playerEngineHz() const;

  private:
    struct Heard {
        const VehicleDriving* vehicle = nullptr;
        VehicleVoices voices;
        bool wanted = false;
    };
    struct Candidate {
        VehicleDriving* vehicle;
        float distance;
        bool engineOn;
    };
    void PlayCue(const PlayedSound& sound);
    void UpdateLevels(Engine& engine);
    void UpdateVehicles(Engine& engine, float seconds);
    void RefreshVehicleList(Engine& engine);
    Heard& HeardFor(const VehicleDriving* vehicle);

    Mixer& mixer_;
    ClipSamples samples_;
    std::vector<VehicleDriving*> vehicles_;  ///< every vehicle of the scenes, looked up now and then
    std::vector<Candidate> candidates_;
    std::vector<Heard> heard_;
    VehicleDriving* playerVehicle_ = nullptr;
    int sceneChanges_ = -1;
    int refreshCountdown_ = 0;
    struct Levels {
        float master, effects;
        bool worldSilenced, allSilenced;
        bool operator==(const Levels&) const = default;
    };
    std::optional<Levels> levels_;
};

}  // namespace citydrive
