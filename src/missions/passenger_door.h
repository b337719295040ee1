#pragma once
// The passenger door of a bus or a taxi during a stop. The stop's clock counts down: while it is above the
// number of people still to move (and above one second) the door swings open, then people move one a second,
// and under half a second the door swings shut; at -0.5 s the stop is over.
namespace citydrive {

class Transform;

class PassengerDoor {
  public:
    static constexpr float kOpenYaw = -45.0f;     ///< open angle about the vertical axis, degrees
    static constexpr float kOpenSpeed = 300.0f;   ///< degrees per second
    static constexpr float kCloseSpeed = 250.0f;  ///< degrees per second
    static constexpr float kClosingFrom = 0.5f;   ///< clock value below which the door closes, s
    static constexpr float kSequenceEnd = -0.5f;  ///< clock value at which the stop is over, s

    /// One frame's swing of `door` (null: nothing) towards open or shut, at that direction's speed.
    static void Swing(Transform* door, bool open);
    /// Shuts `door` (null: nothing) at once, for a stop that ends early.
    static void Shut(Transform* door);
};

}  // namespace citydrive
