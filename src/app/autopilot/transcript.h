#pragma once
// The demo's account of what happened, one line per event, for people and for tests:
//
//   [  63.20] offer: checkpoint level 1 "Checkpoints Mission 1", reward 1500
//   [  80.05] paid: checkpoint level 1 (double reward video): +3000
//   [  80.05] money total: 3000
//
// The time is the game's clock in seconds since the run started (frames of 1/60 s, so it is the same
// headless and in the window). Lines that move money end in a signed amount ("+3000", "-8000"), so the
// money can be added up from the transcript alone.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

class Transcript {
  public:
    /// Lines are written to `out` as they come (flushed); `out` must outlive it.
    explicit Transcript(std::ostream& out) : out_(out) {}

    void Line(double seconds, std::string_view event, std::string_view detail);
    /// A line about money: `detail`, then ": " and the signed amount.
    void MoneyLine(double seconds, std::string_view event, std::string_view detail, int32_t amount);

    /// The lines written, the newest `kKept` at most (a long run must not grow without end).
    const std::vector<std::string>& lines() const { return lines_; }
    static constexpr size_t kKept = 2000;

    /// "+1500", "-8000", "+0".
    static std::string Signed(int32_t amount);

  private:
    std::ostream& out_;
    std::vector<std::string> lines_;
};

}  // namespace citydrive
