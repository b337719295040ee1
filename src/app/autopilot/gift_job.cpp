#include "app/autopilot/gift_job.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "frontend/gift_button.h"

namespace citydrive {

namespace {

/// Seconds the payment may take after the press (the game waits two).
constexpr double kPaymentLimit = 6.0;

}  // namespace

void GiftJob::SceneChanged() {
    gifts_ = nullptr;
    if (phase_ != Phase::Close) phase_ = Phase::Open;
}

AutopilotJob::Status GiftJob::Tick(AutopilotContext& context) {
    if (gifts_ == nullptr || gifts_->destroyed()) {
        gifts_ = context.engine.activeScene().FindObjectOfType<GiftButton>(true);
        if (gifts_ == nullptr) {
            if (AutopilotContext::Hub() == nullptr) return Status::Running;  // the game scene is not up yet
            return Fail("the scene has no gift panel");
        }
    }
    const double now = context.now();
    switch (phase_) {
        case Phase::Open: {
            if (UiFinder::Shown(gifts_->GiftPanel)) {
                phase_ = Phase::Claim;
                phaseStarted_ = now;
                break;
            }
            if (now - phaseStarted_ < 1.0) break;
            if (Button* open = context.ui.FindButton("ShowGiftPanel")) {
                context.controls.Tap(*open);
                phaseStarted_ = now;
            } else if (now - phaseStarted_ > 10.0) {
                return Fail("no button opens the gift panel");
            }
            break;
        }
        case Phase::Claim: {
            struct Offer {
                const char* label;
                GameObject* button;
                int32_t reward;
            };
            const Offer offers[] = {{"YouTube", gifts_->youtubeButton, gifts_->YouTubeReward},
                                    {"Instagram", gifts_->instagramButton, gifts_->InstagramReward},
                                    {"Facebook", gifts_->facebookButton, gifts_->FBReward},
                                    {"Twitter", gifts_->twitterButton, gifts_->TwitterReward}};
            for (const Offer& offer : offers) {
                if (!UiFinder::Shown(offer.button)) continue;
                Button* button = offer.button->GetComponent<Button>();
                if (button == nullptr || !button->CanBePressed()) continue;
                label_ = offer.label;
                context.money.Expect("gift", label_, offer.reward);
                context.controls.Tap(*button);
                context.Say("gift", fmt::format("claiming the {} gift ({})", label_,
                                                UiFinder::Describe(*offer.button)));
                phase_ = Phase::Paid;
                phaseStarted_ = now;
                return Status::Running;
            }
            return NothingLeft("every gift is claimed already");
        }
        case Phase::Paid:
            if (!context.money.Awaiting(label_)) {
                phase_ = Phase::Close;
                phaseStarted_ = now;
            } else if (now - phaseStarted_ > kPaymentLimit) {
                context.money.Forget(label_);
                context.Problem(fmt::format("the {} gift was never paid", label_));
                return Fail("gift not paid");
            }
            break;
        case Phase::Close:
            if (!UiFinder::Shown(gifts_->GiftPanel)) return Status::Done;
            if (now - phaseStarted_ < 0.5) break;
            phaseStarted_ = now;
            for (const char* method : {"SetFalse", "ToggleObject"}) {
                if (Button* close = context.ui.FindButton(Wiring(method, gifts_->GiftPanel))) {
                    context.controls.Tap(*close);
                    return Status::Running;
                }
            }
            return Status::Done;  // a panel without a close button stays open; the gift is paid
    }
    return Status::Running;
}

}  // namespace citydrive
