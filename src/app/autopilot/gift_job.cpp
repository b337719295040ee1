/*
 * Claims one gift through a chain of four activities, where each Tick runs the current one and,
 * once it is done, begins the next. The panel object is looked up in Tick before any step runs,
 * because the steps read its fields without checking it. The chosen gift's label links the claim
 * to the wait: the payment is expected under it, looked for under it, and forgotten under it if it
 * never comes.
 */
#include "app/autopilot/gift_job.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "frontend/gift_button.h"

namespace citydrive {

namespace {

/// Seconds between two presses on the HUD button while the panel does not open, and how long it may stay
/// shut with no button to open it.
constexpr double kOpenAgain = 1.0;
constexpr double kOpenLimit = 10.0;
/// Seconds the payment may take after the press (the game waits two).
constexpr double kPaymentLimit = 6.0;
/// Seconds before (and between) presses on the close button.
constexpr double kCloseAgain = 0.5;

}  // namespace

// The activities call back into this object through the captured this, so they are only valid
// while the job stays at one address; the header deletes copying for that reason.
GiftJob::GiftJob()
    : open_(
          [](AutopilotContext& context) {
              return PressActivity::Choice{context.ui.FindButton("ShowGiftPanel"), false, {}};
          },
          {kOpenAgain, kOpenLimit, "no button opens the gift panel",
           [this](AutopilotContext&) { return UiFinder::Shown(gifts_->GiftPanel); }, false}),
      claim_([this](AutopilotContext& context) { return ChooseGift(context); }, {0.0, 0.0, {}, {}, false}),
      paid_([this](AutopilotContext& context) { return !context.money.Awaiting(label_); }, kPaymentLimit,
            "gift not paid",
            [this](AutopilotContext& context) {
                // The expectation is dropped here, so a payment given up on does not stay awaited
                // after the step has failed.
                context.money.Forget(label_);
                context.Problem(fmt::format("the {} gift was never paid", label_));
            },
            false),
      close_([this](AutopilotContext& context) { return ChooseClose(context); },
             {kCloseAgain,
              0.0,
              {},
              [this](AutopilotContext&) { return !UiFinder::Shown(gifts_->GiftPanel); },
              false,
              true}) {}

void GiftJob::SceneChanged() {
    gifts_ = nullptr;
    // During Close the gift is already paid, and going back to Open would claim a second one. From
    // any other step the job starts over with the panel of the new scene.
    if (step_ != Step::Close) step_ = Step::Open;
}

AutopilotActivity& GiftJob::Activity(Step step) {
    switch (step) {
        case Step::Open:
            return open_;
        case Step::Claim:
            return claim_;
        case Step::Paid:
            return paid_;
        case Step::Close:
            return close_;
    }
    return open_;
}

PressActivity::Choice GiftJob::ChooseGift(AutopilotContext& context) {
    struct Offer {
        const char* label;
        GameObject* button;
        int32_t reward;
    };
    // The order of this table is the order of preference. If the first button is hidden and the
    // second can be pressed, the second gift is claimed and the rest are not looked at.
    const Offer offers[] = {{"YouTube", gifts_->youtubeButton, gifts_->YouTubeReward},
                            {"Instagram", gifts_->instagramButton, gifts_->InstagramReward},
                            {"Facebook", gifts_->facebookButton, gifts_->FBReward},
                            {"Twitter", gifts_->twitterButton, gifts_->TwitterReward}};
    for (const Offer& offer : offers) {
        if (!UiFinder::Shown(offer.button)) continue;
        Button* button = offer.button->GetComponent<Button>();
        if (button == nullptr || !button->CanBePressed()) continue;
        label_ = offer.label;
        // Registered before the choice is returned, and so before the button is pressed, which
        // leaves no gap in which a payment could arrive unexpected.
        context.money.Expect("gift", label_, offer.reward);
        context.Say("gift",
                    fmt::format("claiming the {} gift ({})", label_, UiFinder::Describe(*offer.button)));
        return {button, true, {}};
    }
    return {nullptr, false, "every gift is claimed already"};
}

PressActivity::Choice GiftJob::ChooseClose(AutopilotContext& context) {
    // The close button is recognised by what it is wired to: a call on this very panel that hides
    // it, or failing that one that toggles it.
    for (const char* method : {"SetFalse", "ToggleObject"})
        if (Button* close = context.ui.FindButton(Wiring(method, gifts_->GiftPanel)))
            return {close, false, {}};
    return {nullptr, true, {}};  // a panel without a close button stays open; the gift is paid
}

AutopilotJob::Status GiftJob::Tick(AutopilotContext& context) {
    if (gifts_ == nullptr || gifts_->destroyed()) {
        gifts_ = context.engine.activeScene().FindObjectOfType<GiftButton>(true);
        if (gifts_ == nullptr) {
            // A missing panel is an error only when the hub exists; without a hub the scene is
            // still loading and the search is repeated next tick.
            if (AutopilotContext::Hub() == nullptr) return Status::Running;  // the game scene is not up yet
            return Fail("the scene has no gift panel");
        }
    }
    // Later steps are begun at the transition below; the first has no transition before it and
    // needs the context, which the constructor lacks.
    if (!begun_) {
        begun_ = true;
        open_.Begin(context);
    }
    AutopilotActivity& activity = Activity(step_);
    switch (activity.Tick(context)) {
        case AutopilotActivity::Result::Working:
            return Status::Running;
        case AutopilotActivity::Result::Failed:
            // Claim fails when no gift is on offer, which is reported as nothing left to do and
            // not as a fault.
            return step_ == Step::Claim ? NothingLeft(activity.failure()) : Fail(activity.failure());
        case AutopilotActivity::Result::Done:
            break;
    }
    if (step_ == Step::Close) return Status::Done;
    step_ = step_ == Step::Open ? Step::Claim : step_ == Step::Claim ? Step::Paid : Step::Close;
    Activity(step_).Begin(context);
    return Status::Running;
}

}  // namespace citydrive
