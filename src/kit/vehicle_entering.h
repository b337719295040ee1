#pragma once
// Getting into and out of vehicles, on the walking character. Requests come from the on-screen buttons
// (RequestEnter, RequestLeave) and from the keyboard leave key (RequestLeaveByKey); the game's gate decides
// whether each is allowed now. Disabled, the character can neither get in nor out.
//
// Getting in is a short sequence: the character walks to the vehicle's door (`minWalkTime` to `maxWalkTime`
// seconds, whatever the distance) while the vehicle waits, then the traffic controller seats it (status
// Player, vehicle camera on, character put away) and the gate hears OnPlayerSeated. Getting out reverses it:
// the character appears at the door and steps away for `stepOutTime` seconds, then the gate hears
// OnPlayerIdle. The E key gets in near a vehicle (and, through the traffic controller, out again).
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class VehicleEntering : public Component {
  public:
    GameObject* nearbyVehicle = nullptr;  ///< the vehicle close enough to get into, or null; run-time state
    float enterDistance =
        3.5f;  ///< a vehicle's body this close (metres) makes it the nearby vehicle, default 3.5
    float minWalkTime = 0.5f;  ///< shortest walk to the door, seconds, default 0.5
    float maxWalkTime = 1.0f;  ///< longest walk to the door, seconds, default 1
    float stepOutTime = 0.5f;  ///< time spent stepping away after getting out, seconds, default 0.5

    /// Where a get-in or get-out sequence stands.
    enum class Phase { Idle, WalkingToDoor, SteppingOut };

    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;

    /// On-screen get-in button: gets into `vehicle` (or `nearbyVehicle` when null) unless the gate refuses.
    /// Returns whether the request was taken.
    bool RequestEnter(GameObject* vehicle);
    /// Keyboard get-in key: gets into the nearby vehicle unless the gate refuses. Returns whether the request
    /// was taken.
    bool RequestEnterByKey();
    /// On-screen get-out button. Returns whether the request was taken.
    bool RequestLeave();
    /// Keyboard leave key. Returns whether the request was taken.
    bool RequestLeaveByKey();

    /// Puts the character at `at` (its height kept), standing, and ends a get-in or get-out sequence that
    /// runs (the gate hears OnPlayerIdle, as at a sequence's end): where the game moves the walking player.
    void PlaceAt(const Vec3& at);

    /// The operation forms for buttons (the result is not needed there).
    void EnterVehicle(GameObject* vehicle) { RequestEnter(vehicle); }
    void LeaveVehicle() { RequestLeave(); }

    Phase phase() const { return phase_; }
    /// The vehicle being walked to, or null.
    GameObject* vehicleApproached() const { return phase_ == Phase::WalkingToDoor ? target_ : nullptr; }

  private:
    bool StartEntering(GameObject* vehicle);
    bool StartLeaving();
    void FindNearbyVehicle();
    void Finish(bool notifyIdle);

    Phase phase_ = Phase::Idle;
    GameObject* target_ = nullptr;
    Vec3 from_{0, 0, 0};
    Vec3 to_{0, 0, 0};
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
};

}  // namespace citydrive
