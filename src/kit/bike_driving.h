#pragma once
#include "kit/vehicle_driving.h"

namespace citydrive {

/// Drives a motorbike on its body from throttle and steer inputs.
class BikeDriving : public VehicleDriving {
  public:
    float leanAngle = 30.0f;  ///< greatest lean in a full turn, degrees, default 30 (drawn only)
};

}  // namespace citydrive
