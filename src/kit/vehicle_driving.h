#pragma once
// What car and bike driving share: the body they push, the driver's inputs and the speed they report.
// The component's enabled flag is the "may drive" switch: the game disables it to freeze a vehicle and the
// traffic controller enables it when the player gets in.
//
// The model is the usual top-down one, worked on the body's velocity every physics step:
//   - along the vehicle's heading: throttle accelerates up to the top speed, throttle against the motion
//     brakes and, once stopped, reverses; the brake input brakes; rolling resistance and air drag slow it;
//   - across the heading: the tyres cancel sideways velocity up to `lateralGrip` m/s², so a hard turn at
//     speed slides (`isSkidding`) while the same turn at low speed grips;
//   - the turn rate follows the steering and the speed (bicycle geometry, capped at `steerRate`), and
//     reverses with the motion.
// Whoever drives sets the inputs: the traffic controller for the player, AiDriving for AI and mission
// cars.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "kit/speed_units.h"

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
    float lateralGrip = 18.0f;        ///< sideways velocity the tyres cancel per second, m/s², default 18
    float coastDeceleration =
        1.5f;                 ///< loss of speed with no throttle (rolling resistance), m/s², default 1.5
    float airDrag = 0.0015f;  ///< air drag: loss of speed of airDrag × speed² per second, 1/m, default 0.0015
    float maxSteerAngle = 35.0f;  ///< front wheel angle at full steer, degrees, default 35
    std::string handling;  ///< preset ("car", "sports", "bike", "van", "bus") applied at wake, body mass
                           ///< included; empty keeps the fields as set, default empty

    float throttleInput = 0.0f;  ///< -1 (reverse/brake) .. 1 (full throttle); set by the driver each frame
    float steerInput = 0.0f;     ///< -1 (left) .. 1 (right); set by the driver each frame
    float brakeInput = 0.0f;     ///< 0 .. 1 (full brake, held at a stop); set by the driver each frame
    float currentSpeed = 0.0f;  ///< speed over ground, km/h, updated every physics step; read-only for others
    float forwardSpeed = 0.0f;  ///< signed speed along the heading, m/s (negative backward); read-only
    float lateralSpeed = 0.0f;  ///< sideways speed left after the tyres' grip, m/s; read-only
    bool isSkidding = false;    ///< the tyres could not cancel all sideways motion this step; read-only
    bool hornInput = false;     ///< the horn sounds; set by the driver each frame
    bool sirenOn = false;       ///< the vehicle's siren sounds; set by the game, default off
    int impactCount = 0;        ///< collisions the vehicle has had; read-only (sounds count new ones)
    float lastImpactSpeed = 0.0f;  ///< speed of the last collision, relative to what it hit, m/s; read-only
    Vec3 lastImpactPoint{0};       ///< where the last collision touched, world units; read-only

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(Collision& collision) override;

    /// Holds the vehicle where it is (constraints on position and rotation, velocity zero) or lets it go.
    void Freeze(bool frozen);
    /// Sets the three inputs at once, each clamped to its range.
    void SetInputs(float throttle, float steer, float brake);
    /// Fills the tuning fields and the body's mass from a named preset; false (and a log line) for an
    /// unknown name.
    bool ApplyHandling(const std::string& preset);
    /// While on, the driver moves the vehicle without its body (far traffic) and reports the speeds itself;
    /// the physics step leaves them alone.
    void SetMovedByDriver(bool on) { movedByDriver_ = on; }
    bool movedByDriver() const { return movedByDriver_; }

  protected:
    VehicleDriving() = default;
    /// Turn rate (radians/s, positive turning right) for a signed speed along the heading (m/s) and a
    /// steer input; capped at `steerRate` by the caller.
    virtual float TurnRate(float speed, float steer) const;
    /// Distance between the axles used for the turn geometry, metres.
    virtual float AxleDistance() const { return 2.6f; }

  private:
    bool movedByDriver_ = false;
};

}  // namespace citydrive
