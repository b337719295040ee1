#pragma once
// Getting into and out of vehicles, on the walking character. Requests come from the on-screen buttons
// (RequestEnter, RequestLeave) and from the keyboard leave key (RequestLeaveByKey); the game's gate decides
// whether each is allowed now. Disabled, the character can neither get in nor out.
#include "engine/component.h"

namespace citydrive {

class VehicleEntering : public Component {
  public:
    GameObject* nearbyVehicle = nullptr;  ///< the vehicle close enough to get into, or null; run-time state

    /// On-screen get-in button: gets into `vehicle` (or `nearbyVehicle` when null) unless the gate refuses.
    /// Returns whether the request was taken.
    bool RequestEnter(GameObject* vehicle);
    /// On-screen get-out button. Returns whether the request was taken.
    bool RequestLeave();
    /// Keyboard leave key. Returns whether the request was taken.
    bool RequestLeaveByKey();

    /// The operation forms for buttons (the result is not needed there).
    void EnterVehicle(GameObject* vehicle) { RequestEnter(vehicle); }
    void LeaveVehicle() { RequestLeave(); }
};

}  // namespace citydrive
