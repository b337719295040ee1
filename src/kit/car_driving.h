#pragma once
#include "kit/vehicle_driving.h"

namespace citydrive {

/// Drives a car on its body from throttle and steer inputs.
class CarDriving : public VehicleDriving {
  public:
    float wheelBase = 2.6f;  ///< distance between the axles, metres, default 2.6

  protected:
    float AxleDistance() const override { return wheelBase; }
};

}  // namespace citydrive
