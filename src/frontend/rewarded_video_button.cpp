/*
 * Runs one button's offer of money for a rewarded video. `ShowAdConsensus` opens the shared panel
 * and listens to its watch button; a press leads to `GetDoubleReward`, which closes the panel and
 * asks for the video, and the answer arrives in `VideoCompleteCash`. The guard is opened for each
 * video and claimed before paying.
 */
#include "frontend/rewarded_video_button.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/ad_consensus_manager.h"
#include "frontend/ad_manager.h"
#include "platform/ads_package.h"
#include "state/money_format.h"
#include "state/save_manager.h"

namespace citydrive {

void RewardedVideoButton::ShowAdConsensus() {
    AdConsensusManager* panel = AdConsensusManager::Instance;
    if (panel == nullptr) {
        Log::Warning("RewardedVideoButton: the scene has no AdConsensusManager; the offer is not shown");
        return;
    }
    // Opening twice without closing would otherwise leave two listeners, and one press would run
    // the handler twice.
    ReleaseWatchButton();
    if (panel->watchButton != nullptr) {
        hookedButton_ = panel->watchButton;
        // The listener captures this component, so it has to be removed before the component goes;
        // `OnDestroy` sees to that.
        listenerId_ = hookedButton_->onClick.AddListener([this] { GetDoubleReward(); });
    } else {
        Log::Warningf("RewardedVideoButton on \"{}\": the offer panel has no watchButton", name());
    }
    panel->ShowScreen(0);
    if (panel->rewardAmountText != nullptr)
        panel->rewardAmountText->text = fmt::format("{0} {1}", "$ ", GroupedNumber(moneyAmount));
}

void RewardedVideoButton::HideAdConsensus() {
    ReleaseWatchButton();
    if (AdConsensusManager::Instance != nullptr) AdConsensusManager::Instance->HideAdConsensus();
}

// Despite the name nothing is doubled: a `moneyAmount` of 500 pays 500.
void RewardedVideoButton::GetDoubleReward() {
    HideAdConsensus();
    AdsPackage& ads = AdManager::Package();
    if (ads.IsRewardedVideoAvailable()) {
        // The panel is closed by now, so each video asked for is its own offer.
        guard_.Open();
        ads.ShowRewardedVideo(
            guard_.Callback(*this, [this](bool completed) { VideoCompleteCash(completed); }));
        return;
    }
    // Reached only when no video is available; the guard has not been opened then.
    if (AdManager* facade = AdManager::Facade("RewardedVideoButton")) facade->ShowNoVideoPanel();
}

void RewardedVideoButton::VideoCompleteCash(bool completed) {
    // A video broken off returns before the claim, so it does not use up the offer.
    if (!completed) return;
    // The claim comes before the payment, so a repeated answer for the same offer stops here and
    // pays nothing.
    if (!guard_.TryClaim()) {
        Log::Info("RewardedVideoButton: this offer has paid already; nothing more is paid");
        return;
    }
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->GetMoney(moneyAmount);
    } else {
        Log::Warning("RewardedVideoButton: no SaveManager; the video's money is not paid");
    }
    // The banner comes back only after a claimed offer, even if there was no SaveManager to pay
    // it.
    if (AdManager* facade = AdManager::Facade("RewardedVideoButton")) facade->ShowBanner();
}

void RewardedVideoButton::OnDestroy() {
    ReleaseWatchButton();
}

// May be called at any time and repeatedly, since clearing the pointer turns the next call into a
// no-op. The panel's button can be destroyed before this component, hence the check before
// touching it.
void RewardedVideoButton::ReleaseWatchButton() {
    if (hookedButton_ != nullptr && !hookedButton_->destroyed())
        hookedButton_->onClick.RemoveListener(listenerId_);
    hookedButton_ = nullptr;
    listenerId_ = 0;
}

CITYDRIVE_COMPONENT(RewardedVideoButton) {
    type.Field("moneyAmount", &RewardedVideoButton::moneyAmount)
        .Operation("ShowAdConsensus", &RewardedVideoButton::ShowAdConsensus)
        .Operation("HideAdConsensus", &RewardedVideoButton::HideAdConsensus)
        .Operation("GetDoubleReward", &RewardedVideoButton::GetDoubleReward)
        .Operation("VideoCompleteCash", &RewardedVideoButton::VideoCompleteCash);
}

}  // namespace citydrive
