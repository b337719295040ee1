/*
 * Formats each event as one timestamped line, flushes it to the stream and keeps a bounded copy;
 * MoneyLine goes through Line, so both share one layout.
 */
#include "app/autopilot/transcript.h"

#include <fmt/format.h>

#include <ostream>

namespace citydrive {

std::string Transcript::Signed(int32_t amount) {
    return amount < 0 ? fmt::format("{}", amount) : fmt::format("+{}", amount);
}

void Transcript::Line(double seconds, std::string_view event, std::string_view detail) {
    std::string line = fmt::format("[{:8.2f}] {}", seconds, event);
    if (!detail.empty()) line += fmt::format(": {}", detail);
    out_ << line << std::endl;
    // At 2000 lines the oldest 1000 go at once, so the costly erase from the front is rare.
    if (lines_.size() >= kKept) lines_.erase(lines_.begin(), lines_.begin() + kKept / 2);
    lines_.push_back(std::move(line));
}

void Transcript::MoneyLine(double seconds, std::string_view event, std::string_view detail, int32_t amount) {
    Line(seconds, event, detail.empty() ? Signed(amount) : fmt::format("{}: {}", detail, Signed(amount)));
}

}  // namespace citydrive
