/*
 * Polls a condition once per frame and ends as done, or as failed once the time limit has passed.
 */
#include "app/autopilot/wait_activity.h"

#include "app/autopilot/autopilot_context.h"

namespace citydrive {

WaitActivity::WaitActivity(std::function<bool(AutopilotContext&)> until, double timeLimit, std::string why,
                           std::function<void(AutopilotContext&)> timedOut, bool hold)
    : until_(std::move(until)),
      timeLimit_(timeLimit),
      why_(std::move(why)),
      timedOut_(std::move(timedOut)),
      hold_(hold) {}

AutopilotActivity::Result WaitActivity::Tick(AutopilotContext& context) {
    if (hold_) context.Hold();
    // The condition is tested before the clock, so it still wins on a frame past the limit.
    if (until_(context)) return Result::Done;
    if (Elapsed(context) > timeLimit_) {
        if (timedOut_) timedOut_(context);
        return Fail(why_);
    }
    return Result::Working;
}

}  // namespace citydrive
