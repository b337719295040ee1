#pragma once
// How the autopilot drives toward a point: a PD controller on the heading error for the steering, and a
// speed wanted from the distance and the heading error for throttle and brake.
//
//  - Steering: steer = steerGain × error + steerDamping × d(error)/dt, error being the signed angle from the
//    vehicle's heading to the point (positive when the point lies to the right, as the kit's steer input), or
//    to an aim given with the goal, a point on the way there that keeps the vehicle on the line to it.
//  - Speed: the cruising speed, lowered so the vehicle can still slow at `comfortableDeceleration` to the
//    speed wanted at the point (0 for a stop, the corner speed otherwise), and lowered again the further the
//    point lies off the heading. Throttle makes up a shortfall, the brake takes off an excess.
//  - Turning back: a point close behind the vehicle, or beside it inside its turning circle (where driving
//    forward would only circle round it), is reached by backing up with the wheels turned the other way
//    until the point lies ahead within reach.
//  - Stuck: throttle on but no motion for `stuckSeconds` (a wall, a parked car) backs out for
//    `reverseSeconds` with the wheels turned away, then tries again; stuck while backing (a wall behind as
//    well), it pulls forward with the wheels turned toward the point instead, and only then backs again.
#include <optional>

#include "engine/math.h"

namespace citydrive {

/// What the driver sets on the vehicle: the kit's three inputs.
struct DriveCommand {
    float throttle = 0.0f;  ///< -1 (reverse) .. 1, default 0
    float steer = 0.0f;     ///< -1 (left) .. 1 (right), default 0
    float brake = 0.0f;     ///< 0 .. 1, default 0
};

/// Where the vehicle is and how it moves, in the ground plane.
struct VehicleState {
    Vec3 position{0, 0, 0};     ///< world position, metres
    Vec3 forward{0, 0, 1};      ///< heading, any length (y ignored)
    float forwardSpeed = 0.0f;  ///< signed speed along the heading, m/s (negative backing up)
};

/// Where to drive and how to arrive.
struct DriveGoal {
    Vec3 point{0, 0, 0};        ///< the point to reach, metres
    bool stop = false;          ///< come to a halt on the point, default false
    float cruiseSpeed = 12.0f;  ///< speed on the way, m/s, default 12
    float arriveSpeed = 0.0f;   ///< speed wanted at the point when not stopping (a corner), m/s, default 0
};

class SteeringController {
  public:
    float steerGain = 2.0f;                ///< steer per radian of heading error, default 2
    float steerDamping = 0.15f;            ///< steer per radian/s of change of the error, default 0.15
    float comfortableDeceleration = 3.5f;  ///< braking the speed plan allows for, m/s², default 3.5
    float speedGain = 0.6f;                ///< throttle per m/s below the wanted speed, default 0.6
    float brakeGain = 0.35f;               ///< brake per m/s above the wanted speed, default 0.35
    float stopRadius = 0.8f;               ///< a stopping goal this close only brakes, metres, default 0.8
    float turnBackDistance =
        12.0f;  ///< a point behind and this close is reached backing up, metres, default 12
    float turnBackAngle =
        2.0f;  ///< heading error from which a near point counts as behind, radians, default 2
    float minTurnRadius = 4.5f;   ///< tightest circle the vehicle drives at full lock, metres, default 4.5
    float stuckSeconds = 1.2f;    ///< time without motion under throttle that counts as stuck, default 1.2
    float reverseSeconds = 1.4f;  ///< time spent backing out when stuck, default 1.4
    float stillSpeed = 0.4f;      ///< below this a vehicle counts as not moving, m/s, default 0.4

    /// The inputs for this frame; `dt` is the frame's game time (0 while the game stands still). Driving on,
    /// the vehicle steers at `aim` when one is given (the speed still follows the goal's point).
    DriveCommand Drive(const VehicleState& vehicle, const DriveGoal& goal, float dt,
                       const std::optional<Vec3>& aim = std::nullopt);
    /// Forgets the error history and any manoeuvre (a new goal far away, a vehicle change, a teleport).
    void Reset();

    /// Backing out after being stuck, or backing up to turn toward a point behind.
    bool reversing() const { return mode_ == Mode::BackingOut || mode_ == Mode::TurningBack; }
    /// Times the vehicle was found stuck since the last Reset.
    int stuckCount() const { return stuckCount_; }

    /// Signed angle from heading `forward` to the direction `to`, radians in (-pi, pi], positive to the
    /// right.
    static float HeadingError(const Vec3& forward, const Vec3& to);
    /// Ground-plane distance.
    static float Distance(const Vec3& a, const Vec3& b);
    /// Radius of the circle that leaves along the heading and passes through a point `distance` away at
    /// heading error `error`, metres (infinite straight ahead).
    static float ReachRadius(float distance, float error);

  private:
    /// What the controller is doing: driving at the point, or one of the manoeuvres.
    enum class Mode { Drive, BackingOut, TurningBack, PullingOut };
    void Begin(Mode mode, float seconds, float steer);
    /// Counts time without motion during a manoeuvre; true once it is stuck.
    bool StillFor(float speed, float dt);

    Mode mode_ = Mode::Drive;
    float modeLeft_ = 0.0f;      ///< seconds left of a timed manoeuvre
    float modeSteer_ = 0.0f;     ///< wheels during a timed manoeuvre
    float stillTime_ = 0.0f;     ///< seconds without motion during a manoeuvre
    float turnBackRest_ = 0.0f;  ///< seconds before a turning-back may start again
    float lastError_ = 0.0f;
    bool hasLastError_ = false;
    float stuckTime_ = 0.0f;
    int stuckCount_ = 0;
};

}  // namespace citydrive
