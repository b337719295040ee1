#pragma once
// The showroom's entrance: once the player (on foot or in a vehicle) has passed through it, car 0 goes on
// the display spot, the exit is armed and the entrance disarms itself until the exit re-arms it.
#include "engine/component.h"

namespace citydrive {

class CarVendorManager;

class ShowroomTriggerEnter : public Component {
  public:
    CarVendorManager* vendorManager = nullptr;  ///< the showroom's controller; scene data, default none

    void OnTriggerExit(Collider& other) override;
};

}  // namespace citydrive
