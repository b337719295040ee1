#pragma once
// Drives or walks to a place (see Navigator), read again every frame since places move: done on arrival, or,
// for a place to stay at (a sales spot that answers by opening a panel), never; failed after its time limit.
#include <functional>
#include <string>

#include "app/autopilot/autopilot_activity.h"
#include "app/autopilot/navigator.h"

namespace citydrive {

class GoToActivity : public AutopilotActivity {
  public:
    /// Goes to `where`; `stay` keeps it there instead of being done on arrival; a `timeLimit` above 0 fails
    /// it with `why` after that many seconds.
    explicit GoToActivity(std::function<Destination()> where, bool stay = false, double timeLimit = 0.0,
                          std::string why = {});

    Result Tick(AutopilotContext& context) override;

  private:
    std::function<Destination()> where_;
    bool stay_;
    double timeLimit_;
    std::string why_;
};

}  // namespace citydrive
