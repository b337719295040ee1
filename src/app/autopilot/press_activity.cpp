/*
 * Turns the choices of a callback into paced button taps: each tick holds the player if asked,
 * tests the end condition, waits out the pause since the last tap and only then asks for a choice.
 */
#include "app/autopilot/press_activity.h"

#include "app/autopilot/autopilot_context.h"
#include "engine/ui/button.h"

namespace citydrive {

PressActivity::PressActivity(std::function<Choice(AutopilotContext&)> choose, Pacing pacing)
    : choose_(std::move(choose)), pacing_(std::move(pacing)) {}

void PressActivity::Begin(AutopilotContext& context) {
    AutopilotActivity::Begin(context);
    if (pacing_.waitFirst) lastPress_ = context.now();
}

AutopilotActivity::Result PressActivity::Tick(AutopilotContext& context) {
    if (pacing_.hold) context.Hold();
    if (pacing_.until && pacing_.until(context)) return Result::Done;
    const double now = context.now();
    // During the pause the callback is not asked at all, so one that counts or records what it
    // returns does so once per tap.
    if (now - lastPress_ < pacing_.pressAgain) return Result::Working;
    Choice choice = choose_(context);
    if (!choice.failure.empty()) return Fail(std::move(choice.failure));
    if (choice.button == nullptr) {
        if (choice.last) return Result::Done;
        // Checked only on ticks with nothing to press, so a late button is still tapped.
        if (Elapsed(context) > pacing_.timeLimit) return Fail(pacing_.why);
        return Result::Working;
    }
    context.controls.Tap(*choice.button);
    lastPress_ = now;
    return choice.last ? Result::Done : Result::Working;
}

}  // namespace citydrive
