#pragma once
// The autopilot's hands: everything it does to the game goes through the controls a player has. Driving and
// walking set the on-screen control axes ("Vertical", "Horizontal", "Brake") that the kit reads like the
// keyboard's; the get-in/out key is the kit's E key, pressed for one frame; buttons are tapped through the
// runner, exactly as a tap in the window or a script's {"click": ...} reaches them.
//
// With a gamepad (`citydrive demo --gamepad`) the same hands hold a game controller instead: the triggers and
// the left stick drive and walk, a key is the pad button bound to it, and a button is pressed by putting the
// menu focus on it and pressing A, one press every other frame so each is a press of its own.
#include <optional>
#include <string>

#include "app/autopilot/steering_controller.h"
#include "app/gamepad_mapping.h"
#include "engine/input.h"
#include "engine/math.h"

namespace citydrive {

class Button;
class GameObject;
class GameRunner;
class Toggle;

class AutopilotControls {
  public:
    explicit AutopilotControls(GameRunner& runner, bool gamepad = false)
        : runner_(runner), gamepad_(gamepad) {}

    /// Called once per frame before anything is set: lets go of the key pressed last frame.
    void BeginFrame();

    /// Throttle, steering and brake for the vehicle driven.
    void Drive(const DriveCommand& command);
    /// Walking direction in the ground plane (x right, y forward = world +z), each -1..1.
    void Walk(Vec2 direction);
    /// Hands off every axis.
    void Release();

    /// Presses `key` for one frame (down now, up at the next BeginFrame).
    void Press(Key key);
    /// Taps a button or a toggle; false when it cannot take a press now.
    bool Tap(Button& button);
    bool Tap(Toggle& toggle);

    /// What the axes were last set to.
    const DriveCommand& lastDrive() const { return drive_; }

  private:
    void SetAxes(float vertical, float horizontal, float brake);
    bool TapWithPad(GameObject& control);
    GameRunner& runner_;
    bool gamepad_ = false;
    DriveCommand drive_;
    Key pressed_ = Key::None;
    std::optional<PadButton> padPressed_;
    int padPressFrame_ = -2;  ///< frame of the pad's last button press
};

}  // namespace citydrive
