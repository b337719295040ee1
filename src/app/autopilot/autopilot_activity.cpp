/*
 * Keeps the start time and failure text for concrete activities; an override of Begin must call
 * this one, or Elapsed measures from an earlier start.
 */
#include "app/autopilot/autopilot_activity.h"

#include "app/autopilot/autopilot_context.h"

namespace citydrive {

void AutopilotActivity::Begin(AutopilotContext& context) {
    started_ = context.now();
    context.navigator.Reset();
}

double AutopilotActivity::Elapsed(const AutopilotContext& context) const {
    return context.now() - started_;
}

AutopilotActivity::Result AutopilotActivity::Fail(std::string why) {
    failure_ = std::move(why);
    return Result::Failed;
}

}  // namespace citydrive
