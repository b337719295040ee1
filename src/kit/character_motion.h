#pragma once
#include "engine/component.h"
#include "engine/math.h"
#include "kit/walk_around.h"

namespace citydrive {

class Rigidbody;

/// Moves the walking character on its body: walks in the direction of the input, turning to face it.
/// Disabled, the character stands still.
class CharacterMotion : public Component {
  public:
    float walkSpeed = 4.0f;    ///< metres per second at full input, default 4
    float runSpeed = 7.0f;     ///< metres per second at full input while running, default 7
    float turnSpeed = 540.0f;  ///< degrees per second it turns toward the walking direction, default 540
    Rigidbody* rigidbody = nullptr;  ///< the character's body; found on the object when left unset

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    /// The wanted walk, x = right, y = forward (world x/z), each -1..1.
    void SetMoveInput(Vec2 input) { moveInput_ = input; }
    Vec2 moveInput() const { return moveInput_; }
    /// Runs instead of walking while set.
    void SetRunning(bool running) { running_ = running; }
    bool running() const { return running_; }
    /// While suspended (a scripted walk, such as getting into a car) the input is ignored and the body is
    /// left to whoever moves it.
    void Suspend(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }
    /// Turns toward a heading (degrees) by at most turnSpeed × `seconds`.
    void TurnToward(float headingDegrees, float seconds);

  private:
    Vec2 moveInput_{0, 0};
    bool running_ = false;
    bool suspended_ = false;
    WalkAround walkAround_;  ///< steps it round vehicles standing in its way
};

}  // namespace citydrive
