#pragma once
// The showroom's way out: the player leaving it, on foot or in the car they drive, clears the display spot,
// shows the entrance marker and re-arms the entrance; the exit then disarms itself.
#include "engine/component.h"

namespace citydrive {

class CarVendorManager;

class ShowroomTriggerExit : public Component {
  public:
    CarVendorManager* vendorManager = nullptr;  ///< the showroom's controller; scene data, default none

    void OnTriggerExit(Collider& other) override;

  private:
    void CloseShowroom();
};

}  // namespace citydrive
