#pragma once
// The sounds of one vehicle, kept in step with its driving model frame by frame: the engine (its note from
// the revs of a simple gearbox, louder and brighter on the throttle), the tyres while they slide, a thump
// for every new collision, the horn and the siren. The listener's distance and direction arrive as one
// gain and one pan; the mixer ramps every change, so none of this clicks.
#include <cstdint>

namespace citydrive {

class Mixer;
class VehicleDriving;
struct EngineProfile;

/// What a vehicle's driving model says this frame, as its sounds need it.
struct VehicleSoundState {
    const EngineProfile* profile = nullptr;
    bool engineOn = true;        ///< false: parked with the engine off
    float speedFraction = 0.0f;  ///< speed along its heading over its top speed, 0..1
    float throttle = 0.0f;       ///< how hard the engine works, 0..1
    bool skidding = false;       ///< the tyres slide
    float slipSpeed = 0.0f;      ///< sideways speed left after the tyres' grip, m/s
    bool horn = false;
    bool siren = false;
    int impacts = 0;           ///< collisions so far
    float impactSpeed = 0.0f;  ///< speed of the last one, m/s

    /// Reads a vehicle's driving model.
    static VehicleSoundState Of(const VehicleDriving& driving, const EngineProfile& profile, bool engineOn);
};

class VehicleVoices {
  public:
    /// Collisions slower than this make no sound, m/s.
    static constexpr float kQuietImpact = 1.0f;
    /// A collision this fast or faster sounds at full strength, m/s.
    static constexpr float kHardImpact = 12.0f;

    /// Brings the sounds to this frame, `seconds` after the last; `gain` (0..1) and `pan` (-1..1) place the
    /// vehicle around the listener.
    void Update(const VehicleSoundState& state, float seconds, float gain, float pan, Mixer& mixer);
    /// Lets every sound fade out.
    void Stop(Mixer& mixer);

    /// Engine revs, 0 (idle) .. 1 (top of a gear).
    float revs() const { return revs_; }
    /// The engine's note now, Hz (0 when it is off).
    float engineHz() const { return engineHz_; }

  private:
    void UpdateEngine(const VehicleSoundState& s, float seconds, float gain, float pan, Mixer& mixer);
    void UpdateScreech(const VehicleSoundState& s, float seconds, float gain, float pan, Mixer& mixer);
    void UpdateImpacts(const VehicleSoundState& s, float gain, float pan, Mixer& mixer);
    void Hold(uint32_t& voice, bool on, const char* patch, float pitch, float gain, float pan, Mixer& mixer);

    uint32_t engine_ = 0, screech_ = 0, horn_ = 0, siren_ = 0;
    float revs_ = 0.0f;
    float engineHz_ = 0.0f;
    float skidHold_ = 0.0f;  ///< seconds the screech goes on after the last slide (steps flicker)
    int impactsHeard_ = -1;  ///< -1 until the first frame: collisions from before are not sounded
};

}  // namespace citydrive
