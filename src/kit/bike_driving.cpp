/*
 * Sets a motorbike up with the "bike" handling figures, leaves each physics step to
 * VehicleDriving, then works out the lean from speed and steer.
 */
#include "kit/bike_driving.h"

#include <algorithm>
#include <cmath>

#include "engine/type_registry.h"
#include "kit/vehicle_handling.h"

namespace citydrive {

namespace {
// Speed at which a full steer gives the full lean, m/s.
constexpr float kFullLeanSpeed = 8.0f;
}  // namespace

BikeDriving::BikeDriving() {
    const auto bike = VehicleHandling::Find("bike");
    maxSpeed = bike->maxSpeed;
    maxReverseSpeed = bike->maxReverseSpeed;
    acceleration = bike->acceleration;
    brakeDeceleration = bike->brakeDeceleration;
    steerRate = bike->steerRate;
    lateralGrip = bike->lateralGrip;
}

void BikeDriving::FixedUpdate() {
    VehicleDriving::FixedUpdate();
    // Below 8 m/s the lean shrinks with speed, also in reverse: at 4 m/s and steer 0.5, the
    // default 30 degrees give 30 * 0.5 * 0.5 = 7.5.
    const float speedShare = std::min(1.0f, std::fabs(forwardSpeed) / kFullLeanSpeed);
    currentLean = leanAngle * std::clamp(steerInput, -1.0f, 1.0f) * speedShare;
}

CITYDRIVE_COMPONENT(BikeDriving) {
    type.Base<VehicleDriving>()
        .Field("leanAngle", &BikeDriving::leanAngle)
        .Field("wheelBase", &BikeDriving::wheelBase);
}

}  // namespace citydrive
