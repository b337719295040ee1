#include "app/autopilot/steering_controller.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {

constexpr float kPi = 3.14159265f;
/// Longest back-up of one turning-back manoeuvre before driving forward again, seconds.
constexpr float kTurnBackLimit = 3.0f;
/// A turning-back manoeuvre ends once the point lies within this angle of the heading, radians.
constexpr float kTurnBackDone = 0.9f;

float Sign(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

float SteeringController::HeadingError(const Vec3& forward, const Vec3& to) {
    // Heading about the vertical axis: +z is 0 and a positive turn swings toward +x.
    const float heading = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(to.x, to.z);
    float error = wanted - heading;
    while (error > kPi) error -= 2.0f * kPi;
    while (error <= -kPi) error += 2.0f * kPi;
    return error;
}

float SteeringController::Distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

float SteeringController::ReachRadius(float distance, float error) {
    const float s = std::fabs(std::sin(error));
    return s < 1e-4f ? 1e9f : distance / (2.0f * s);
}

void SteeringController::Reset() {
    mode_ = Mode::Drive;
    modeLeft_ = modeSteer_ = stillTime_ = turnBackRest_ = 0.0f;
    hasLastError_ = false;
    lastError_ = 0.0f;
    stuckTime_ = 0.0f;
    stuckCount_ = 0;
}

void SteeringController::Begin(Mode mode, float seconds, float steer) {
    mode_ = mode;
    modeLeft_ = seconds;
    modeSteer_ = steer;
    stillTime_ = 0.0f;
}

bool SteeringController::StillFor(float speed, float dt) {
    stillTime_ = std::fabs(speed) < stillSpeed ? stillTime_ + dt : 0.0f;
    return stillTime_ >= stuckSeconds;
}

DriveCommand SteeringController::Drive(const VehicleState& vehicle, const DriveGoal& goal, float dt,
                                       const std::optional<Vec3>& aim) {
    DriveCommand command;
    const Vec3 to{goal.point.x - vehicle.position.x, 0.0f, goal.point.z - vehicle.position.z};
    const float distance = std::hypot(to.x, to.z);
    const float error = distance > 1e-3f ? HeadingError(vehicle.forward, to) : 0.0f;
    const Vec3 toAim = aim ? Vec3{aim->x - vehicle.position.x, 0.0f, aim->z - vehicle.position.z} : to;
    const float steerError =
        aim && std::hypot(toAim.x, toAim.z) > 1e-3f ? HeadingError(vehicle.forward, toAim) : error;
    const float speed = vehicle.forwardSpeed;
    const float errorRate = hasLastError_ && dt > 0.0f ? (steerError - lastError_) / dt : 0.0f;
    lastError_ = steerError;
    hasLastError_ = true;
    if (dt <= 0.0f) return command;  // the game stands still: hands off
    turnBackRest_ = std::max(0.0f, turnBackRest_ - dt);

    // Parked on a stopping goal: hold the brake.
    if (goal.stop && distance <= stopRadius) {
        command.brake = 1.0f;
        stuckTime_ = 0.0f;
        mode_ = Mode::Drive;
        return command;
    }

    // Timed manoeuvres out of a tight spot: backing out, and pulling forward when backing is blocked too.
    if (mode_ == Mode::BackingOut || mode_ == Mode::PullingOut) {
        modeLeft_ -= dt;
        const bool backing = mode_ == Mode::BackingOut;
        const bool wrongWay = backing ? speed > stillSpeed : speed < -stillSpeed;
        command.throttle = wrongWay ? 0.0f : (backing ? -1.0f : 0.7f);
        command.brake = wrongWay ? 1.0f : 0.0f;
        command.steer = modeSteer_;
        if (StillFor(speed, dt)) {
            ++stuckCount_;
            if (backing)
                Begin(Mode::PullingOut, reverseSeconds, error == 0.0f ? 1.0f : Sign(error));
            else
                Begin(Mode::BackingOut, reverseSeconds, error == 0.0f ? 1.0f : -Sign(error));
        } else if (modeLeft_ <= 0.0f) {
            mode_ = Mode::Drive;
            turnBackRest_ = 2.0f;
        }
        return command;
    }

    // A point close behind, or beside inside the turning circle: back up with the wheels turned the other
    // way, so the nose swings toward it.
    const bool behind = std::fabs(error) > turnBackAngle;
    const bool outOfReach = ReachRadius(distance, error) < minTurnRadius * 1.05f;
    if (mode_ == Mode::Drive && turnBackRest_ <= 0.0f && distance < turnBackDistance &&
        (behind || outOfReach)) {
        Begin(Mode::TurningBack, kTurnBackLimit, 0.0f);
    }
    if (mode_ == Mode::TurningBack) {
        modeLeft_ -= dt;
        const bool ahead =
            std::fabs(error) < kTurnBackDone && ReachRadius(distance, error) > minTurnRadius * 1.4f;
        if (StillFor(speed, dt)) {
            ++stuckCount_;  // a wall behind: pull forward toward the point instead
            Begin(Mode::PullingOut, reverseSeconds, error == 0.0f ? 1.0f : Sign(error));
            command.throttle = 0.7f;
            command.steer = modeSteer_;
            return command;
        }
        if (ahead || modeLeft_ <= 0.0f || distance >= turnBackDistance * 1.5f) {
            mode_ = Mode::Drive;
            turnBackRest_ = ahead ? 0.0f : 2.0f;
        } else {
            command.steer = -Sign(error);
            command.throttle = speed > stillSpeed ? 0.0f : -0.7f;
            command.brake = speed > stillSpeed ? 1.0f : 0.0f;
            return command;
        }
    }

    command.steer = std::clamp(steerGain * steerError + steerDamping * errorRate, -1.0f, 1.0f);

    // The speed wanted now.
    const float endSpeed = goal.stop ? 0.0f : std::max(0.0f, goal.arriveSpeed);
    const float room = goal.stop ? std::max(0.0f, distance - stopRadius * 0.5f) : distance;
    float wanted =
        std::min(goal.cruiseSpeed, std::sqrt(endSpeed * endSpeed + 2.0f * comfortableDeceleration * room));
    const float offHeading = std::fabs(steerError);
    const float cornering = offHeading < kPi / 2 ? std::max(0.25f, std::cos(offHeading)) : 0.2f;
    wanted *= cornering;
    if (goal.stop) wanted = std::max(wanted, std::min(1.0f, room));  // creep the last metre
    wanted = std::max(wanted, 0.0f);

    if (speed < -stillSpeed) {
        // Still rolling backward from a manoeuvre: throttle forward brakes it first.
        command.throttle = 1.0f;
    } else if (speed > wanted + 0.3f) {
        command.brake = std::clamp(brakeGain * (speed - wanted), 0.1f, 1.0f);
    } else {
        command.throttle = std::clamp(speedGain * (wanted - speed) + 0.15f, 0.0f, 1.0f);
    }

    // Stuck: throttle on and nothing moves.
    if (command.throttle > 0.3f && std::fabs(speed) < stillSpeed) {
        stuckTime_ += dt;
        if (stuckTime_ >= stuckSeconds) {
            stuckTime_ = 0.0f;
            ++stuckCount_;
            Begin(Mode::BackingOut, reverseSeconds, error == 0.0f ? 1.0f : -Sign(error));
        }
    } else {
        stuckTime_ = 0.0f;
    }
    return command;
}

}  // namespace citydrive
