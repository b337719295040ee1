#include "app/autopilot/exit_vehicle_activity.h"

#include "app/autopilot/autopilot_context.h"
#include "engine/game_object.h"

namespace citydrive {

namespace {

/// Seconds between two presses of the get-out key while the game has not reacted.
constexpr double kPressAgain = 1.5;
/// At most this counts as standing, m/s.
constexpr float kStanding = 1.0f;

}  // namespace

void ExitVehicleActivity::Begin(AutopilotContext& context) {
    AutopilotActivity::Begin(context);
    lastPress_ = -100.0;  // the first press at once
}

AutopilotActivity::Result ExitVehicleActivity::Tick(AutopilotContext& context) {
    context.Hold();
    const GameObject* driven = AutopilotContext::Vehicle();
    if (driven == nullptr) {
        context.Say("vehicle", "out, on foot");
        return Result::Done;
    }
    const double now = context.now();
    if ((!standFirst_ || AutopilotContext::GroundSpeed(*driven) <= kStanding) &&
        now - lastPress_ >= kPressAgain) {
        context.controls.Press(Key::E);
        lastPress_ = now;
    }
    if (Elapsed(context) > timeLimit_) return Fail("could not get out of the vehicle");
    return Result::Working;
}

}  // namespace citydrive
