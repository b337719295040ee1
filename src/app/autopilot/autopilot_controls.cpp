#include "app/autopilot/autopilot_controls.h"

#include "app/game_runner.h"
#include "app/ui_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace citydrive {

void AutopilotControls::BeginFrame() {
    if (pressed_ != Key::None) runner_.SetDeviceKey(pressed_, false);
    pressed_ = Key::None;
}

void AutopilotControls::SetAxes(float vertical, float horizontal, float brake) {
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
    drive_ = {};
    SetAxes(direction.y, direction.x, 0.0f);
}

void AutopilotControls::Release() {
    drive_ = {};
    SetAxes(0.0f, 0.0f, 0.0f);
}

void AutopilotControls::Press(Key key) {
    if (pressed_ != Key::None) runner_.SetDeviceKey(pressed_, false);
    runner_.SetDeviceKey(key, true);
    pressed_ = key;
}

bool AutopilotControls::Tap(Button& button) {
    if (!button.CanBePressed()) return false;
    PressTarget target;
    target.object = &button.gameObject();
    target.button = &button;
    runner_.QueuePress(target);
    return true;
}

bool AutopilotControls::Tap(Toggle& toggle) {
    if (!toggle.interactable || !toggle.isActiveAndEnabled()) return false;
    PressTarget target;
    target.object = &toggle.gameObject();
    target.toggle = &toggle;
    runner_.QueuePress(target);
    return true;
}

}  // namespace citydrive
