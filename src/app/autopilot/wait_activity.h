#pragma once
// Waits for the game, holding the player still (unless told not to): done once `until` holds; after its time
// limit it calls `timedOut` (to put the miss on record) and fails.
#include <functional>
#include <string>

#include "app/autopilot/autopilot_activity.h"

namespace citydrive {

class WaitActivity : public AutopilotActivity {
  public:
    WaitActivity(std::function<bool(AutopilotContext&)> until, double timeLimit, std::string why,
                 std::function<void(AutopilotContext&)> timedOut = {}, bool hold = true);

    Result Tick(AutopilotContext& context) override;

  private:
    std::function<bool(AutopilotContext&)> until_;
    double timeLimit_;
    std::string why_;
    std::function<void(AutopilotContext&)> timedOut_;
    bool hold_;
};

}  // namespace citydrive
