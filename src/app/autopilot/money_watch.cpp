#include "app/autopilot/money_watch.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/autopilot/transcript.h"

namespace citydrive {

void MoneyWatch::Start(int32_t money, double seconds, Transcript& transcript) {
    started_ = true;
    money_ = money;
    transcript.Line(seconds, "money total", fmt::format("{}", money));
}

void MoneyWatch::Expect(std::string event, std::string label, int32_t amount) {
    expected_.push_back({std::move(event), std::move(label), amount});
}

bool MoneyWatch::Awaiting(const std::string& label) const {
    return std::any_of(expected_.begin(), expected_.end(),
                       [&](const Expected& e) { return e.label == label; });
}

void MoneyWatch::Forget(const std::string& label) {
    std::erase_if(expected_, [&](const Expected& e) { return e.label == label; });
}

void MoneyWatch::Observe(int32_t money, double seconds, Transcript& transcript) {
    if (!started_ || money == money_) return;
    // Widened: a change across the whole int32 range must not overflow.
    const int64_t change = static_cast<int64_t>(money) - money_;
    money_ = money;
    const auto matching = std::find_if(expected_.begin(), expected_.end(),
                                       [&](const Expected& e) { return e.amount == change; });
    if (matching != expected_.end()) {
        transcript.MoneyLine(seconds, matching->event, matching->label, matching->amount);
        expected_.erase(matching);
    } else if (change > 0) {
        // Nothing announced this much: money found on the way (a pickup). An announced payment that never
        // comes is its job's problem to report.
        transcript.Line(seconds, "pickup", fmt::format("money: {:+}", change));
    } else {
        const std::string problem = fmt::format("the money fell by {} with nothing bought", -change);
        problems_.push_back(problem);
        transcript.Line(seconds, "problem", problem);
    }
    transcript.Line(seconds, "money total", fmt::format("{}", money));
}

}  // namespace citydrive
