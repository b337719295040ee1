#pragma once
// Claims one social gift: opens the gift panel with its HUD button, presses the first gift still on offer
// (YouTube, Instagram, Facebook, Twitter, in that order), waits for the payment two seconds later and closes
// the panel again. Its steps are activities (see AutopilotActivity), one after another: open, claim, paid,
// close; none holds the player, who may be driving.
#include <string>

#include "app/autopilot/autopilot_job.h"
#include "app/autopilot/press_activity.h"
#include "app/autopilot/wait_activity.h"

namespace citydrive {

class GiftButton;

class GiftJob : public AutopilotJob {
  public:
    GiftJob();
    GiftJob(const GiftJob&) = delete;
    GiftJob& operator=(const GiftJob&) = delete;

    std::string name() const override { return "gift"; }
    Status Tick(AutopilotContext& context) override;
    void SceneChanged() override;
    double budget() const override { return 30.0; }

  private:
    enum class Step { Open, Claim, Paid, Close };

    AutopilotActivity& Activity(Step step);
    /// The first gift still on offer, its payment expected; a failure when every gift is claimed.
    PressActivity::Choice ChooseGift(AutopilotContext& context);
    /// The panel's close button; nothing (and done) when it has none.
    PressActivity::Choice ChooseClose(AutopilotContext& context);

    GiftButton* gifts_ = nullptr;
    Step step_ = Step::Open;
    bool begun_ = false;
    std::string label_;

    PressActivity open_;
    PressActivity claim_;
    WaitActivity paid_;
    PressActivity close_;
};

}  // namespace citydrive
