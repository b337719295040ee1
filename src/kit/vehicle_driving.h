#pragma once
// What car and bike driving share: the body they push, the driver's inputs and the speed they report.
// The component's enabled flag is the "may drive" switch: the game disables it to freeze a vehicle and the
// traffic controller enables it when the player gets in.
#include "engine/component.h"

namespace citydrive {

class Rigidbody;

class VehicleDriving : public Component {
  public:
    Rigidbody* rigidbody =
        nullptr;              ///< the vehicle's body; found on the object when the scene leaves it unset
    float maxSpeed = 120.0f;  ///< top speed forward, km/h, default 120
    float maxReverseSpeed = 30.0f;    ///< top speed backward, km/h, default 30
    float acceleration = 8.0f;        ///< gain of speed at full throttle, m/s², default 8
    float brakeDeceleration = 14.0f;  ///< loss of speed while braking against the motion, m/s², default 14
    float steerRate = 90.0f;          ///< turn rate at full steer and full grip, degrees/s, default 90

    float throttleInput = 0.0f;  ///< -1 (reverse/brake) .. 1 (full throttle); set by the driver each frame
    float steerInput = 0.0f;     ///< -1 (left) .. 1 (right); set by the driver each frame
    float currentSpeed = 0.0f;  ///< speed over ground, km/h, updated every physics step; read-only for others

    void Awake() override;
    void FixedUpdate() override;

    /// Holds the vehicle where it is (constraints on position and rotation, velocity zero) or lets it go.
    void Freeze(bool frozen);

    /// Metres per second in km/h.
    static constexpr float kKmhPerMps = 3.6f;

  protected:
    VehicleDriving() = default;
};

}  // namespace citydrive
