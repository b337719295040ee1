/*
 * Hands a freshly read destination to the context each tick and turns arrival or a spent time
 * limit into a result.
 */
#include "app/autopilot/go_to_activity.h"

#include "app/autopilot/autopilot_context.h"

namespace citydrive {

GoToActivity::GoToActivity(std::function<Destination()> where, bool stay, double timeLimit, std::string why)
    : where_(std::move(where)), stay_(stay), timeLimit_(timeLimit), why_(std::move(why)) {}

AutopilotActivity::Result GoToActivity::Tick(AutopilotContext& context) {
    if (context.GoTo(where_()) && !stay_) return Result::Done;
    // Arrival is tested first and wins in the same tick; when staying, the clock runs on after
    // arrival.
    if (timeLimit_ > 0.0 && Elapsed(context) > timeLimit_) return Fail(why_);
    return Result::Working;
}

}  // namespace citydrive
