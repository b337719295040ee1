#pragma once
// Follows the save record's money and explains every change in the transcript. The autopilot announces the
// payments its own actions should bring (a level's reward, a gift, a car's price) before it acts; a change
// that matches an announcement is reported as that event, a rise nobody announced is a pickup found on the
// way, and a fall nobody announced is a problem of the game. An announced payment that does not come is the
// announcing job's to report (it knows how long to wait).
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace citydrive {

class Transcript;

class MoneyWatch {
  public:
    /// The first reading of the money (a scene with a save manager has loaded); reported as the total.
    void Start(int32_t money, double seconds, Transcript& transcript);
    bool started() const { return started_; }

    /// `event` ("paid", "gift", "bought") of `amount` (negative for spending) is expected; `label` names it
    /// in the transcript.
    void Expect(std::string event, std::string label, int32_t amount);
    /// Whether an announced change is still awaited.
    bool Awaiting(const std::string& label) const;
    /// Drops what is still awaited (the action did not happen).
    void Forget(const std::string& label);

    /// Looks at the money once per frame.
    void Observe(int32_t money, double seconds, Transcript& transcript);

    /// Every fall of the money that nothing announced.
    const std::vector<std::string>& problems() const { return problems_; }
    int32_t money() const { return money_; }

  private:
    struct Expected {
        std::string event;
        std::string label;
        int32_t amount;
    };
    bool started_ = false;
    int32_t money_ = 0;
    std::deque<Expected> expected_;
    std::vector<std::string> problems_;
};

}  // namespace citydrive
