#pragma once
#include "kit/vehicle_driving.h"

namespace citydrive {

/// Drives a motorbike on its body from throttle and steer inputs. Out of the box it is lighter on its
/// figures than a car: quicker to speed up, sharper in its turns, a little less grip.
class BikeDriving : public VehicleDriving {
  public:
    float leanAngle = 30.0f;   ///< greatest lean in a full turn, degrees, default 30 (drawn only)
    float wheelBase = 1.4f;    ///< distance between the wheels, metres, default 1.4
    float currentLean = 0.0f;  ///< lean of this step, degrees, positive into a right turn; read-only

    BikeDriving();
    void FixedUpdate() override;

  protected:
    float AxleDistance() const override { return wheelBase; }
};

}  // namespace citydrive
