#pragma once
// Claims one social gift: opens the gift panel with its HUD button, presses the first gift still on offer
// (YouTube, Instagram, Facebook, Twitter, in that order), waits for the payment two seconds later and closes
// the panel again.
#include <string>

#include "app/autopilot/autopilot_job.h"

namespace citydrive {

class GiftButton;

class GiftJob : public AutopilotJob {
  public:
    std::string name() const override { return "gift"; }
    Status Tick(AutopilotContext& context) override;
    void SceneChanged() override;
    double budget() const override { return 30.0; }

  private:
    enum class Phase { Open, Claim, Paid, Close };
    GiftButton* gifts_ = nullptr;
    Phase phase_ = Phase::Open;
    double phaseStarted_ = 0.0;
    std::string label_;
};

}  // namespace citydrive
