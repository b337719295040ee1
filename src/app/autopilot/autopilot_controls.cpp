/*
 * Turns driving, walking, key and tap requests into input on the runner, either as virtual axes,
 * device keys and queued presses or, in gamepad mode, as stick, trigger and button states. Axes
 * keep their last value until set again, while a key or pad button goes down in Press and comes up
 * in BeginFrame, so BeginFrame has to run before the frame's requests. Pad taps go through Press
 * as well, after moving the menu focus.
 */
#include "app/autopilot/autopilot_controls.h"

#include <algorithm>

#include "app/game_runner.h"
#include "app/ui_pointer.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace citydrive {

namespace {

std::optional<PadButton> PadButtonFor(Key key) {
    for (const PadBinding& b : kPadBindings)
        if (b.key == key) return b.button;
    return std::nullopt;
}

}  // namespace

void AutopilotControls::BeginFrame() {
    if (pressed_ != Key::None) runner_.SetDeviceKey(pressed_, false);
    pressed_ = Key::None;
    if (padPressed_) runner_.gamepad().SetButton(*padPressed_, false);
    padPressed_.reset();
}

void AutopilotControls::SetAxes(float vertical, float horizontal, float brake) {
    if (gamepad_) {
        GamepadMapping& pad = runner_.gamepad();
        // One signed value is split over two triggers: -0.4 gives right 0 and left 0.4, so the two
        // are never pulled together.
        pad.SetAxis(PadAxis::RightTrigger, std::max(vertical, 0.0f));
        pad.SetAxis(PadAxis::LeftTrigger, std::max(-vertical, 0.0f));
        pad.SetAxis(PadAxis::LeftX, horizontal);
        pad.SetAxis(PadAxis::LeftY, 0.0f);
        // The handbrake is a button: held for any braking the autopilot asks for.
        pad.SetButton(PadButton::X, brake > 0.0f);
        return;
    }
    Input& input = runner_.engine().input();
    input.SetVirtualAxis("Vertical", vertical);
    input.SetVirtualAxis("Horizontal", horizontal);
    input.SetVirtualAxis("Brake", brake);
}

void AutopilotControls::Drive(const DriveCommand& command) {
    drive_ = command;
    SetAxes(command.throttle, command.steer, command.brake);
}

void AutopilotControls::Walk(Vec2 direction) {
    // Clears the stored command so that lastDrive reports no throttle or steering left over from a
    // vehicle.
    drive_ = {};
    if (gamepad_) {
        // On foot the left stick walks (pads report up as negative y).
        SetAxes(0.0f, direction.x, 0.0f);
        // Has to follow SetAxes, which zeroes this axis.
        runner_.gamepad().SetAxis(PadAxis::LeftY, -direction.y);
        return;
    }
    SetAxes(direction.y, direction.x, 0.0f);
}

void AutopilotControls::Release() {
    drive_ = {};
    SetAxes(0.0f, 0.0f, 0.0f);
}

void AutopilotControls::Press(Key key) {
    if (gamepad_) {
        // A key with no pad binding falls through to the device key below, even in gamepad mode.
        if (std::optional<PadButton> button = PadButtonFor(key)) {
            runner_.gamepad().SetButton(*button, true);
            padPressed_ = button;
            return;
        }
    }
    // Only one device key is remembered, so an earlier one pressed this frame is let go here;
    // otherwise nothing would release it.
    if (pressed_ != Key::None) runner_.SetDeviceKey(pressed_, false);
    runner_.SetDeviceKey(key, true);
    pressed_ = key;
}

bool AutopilotControls::TapWithPad(GameObject& control) {
    const int frame = runner_.engine().time().frames();
    // After a press on frame 10, frame 11 is refused and frame 12 accepted; the caller sees false
    // and has to try again.
    if (frame - padPressFrame_ < 2) return false;  // A was down a moment ago: let it come up first
    padPressFrame_ = frame;
    runner_.navigation().FocusOn(control);
    Press(Key::Return);
    return true;
}

bool AutopilotControls::Tap(Button& button) {
    if (!button.CanBePressed()) return false;
    if (gamepad_) return TapWithPad(button.gameObject());
    PressTarget target;
    target.object = &button.gameObject();
    target.button = &button;
    runner_.QueuePress(target);
    return true;
}

bool AutopilotControls::Tap(Toggle& toggle) {
    if (!toggle.interactable || !toggle.isActiveAndEnabled()) return false;
    if (gamepad_) return TapWithPad(toggle.gameObject());
    PressTarget target;
    target.object = &toggle.gameObject();
    target.toggle = &toggle;
    runner_.QueuePress(target);
    return true;
}

}  // namespace citydrive
