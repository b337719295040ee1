#pragma once
// Gets out of the vehicle driven, as a player does: brake and press the kit's E key (once it stands, if asked
// to wait for that), again every so often while the game has not reacted; done on foot, failed after its
// time limit.
#include "app/autopilot/autopilot_activity.h"

namespace citydrive {

class ExitVehicleActivity : public AutopilotActivity {
  public:
    /// Fails after `timeLimit` seconds still seated; `standFirst` presses only once the vehicle stands.
    ExitVehicleActivity(double timeLimit, bool standFirst) : timeLimit_(timeLimit), standFirst_(standFirst) {}

    void Begin(AutopilotContext& context) override;
    Result Tick(AutopilotContext& context) override;

  private:
    double timeLimit_;
    bool standFirst_;
    double lastPress_ = -100.0;
};

}  // namespace citydrive
