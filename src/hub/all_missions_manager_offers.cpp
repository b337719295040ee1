// The hub's rewarded-video offers: which offer is open, asking the package for the video and paying when
// it was watched to the end. Each offer shown pays at most once, whatever the package reports afterwards.
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "frontend/ad_consensus_manager.h"
#include "frontend/ad_manager.h"
#include "hub/all_missions_manager.h"
#include "platform/ads_package.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

constexpr const char* kFlatReward = "1000Reward";
constexpr const char* kMoreTime = "moreTime";
constexpr const char* kDoubleReward = "doubleReward";
constexpr int32_t kFlatRewardAmount = 1000;

/// The panel screen of each offer key (AdConsensusManager::ShowScreen); -1 for a key that has none.
int32_t ScreenOf(const std::string& key) {
    if (key == kFlatReward) return 0;
    if (key == kMoreTime) return 1;
    if (key == kDoubleReward) return 2;
    return -1;
}

AdConsensusManager* Panel(const char* caller) {
    if (AdConsensusManager::Instance == nullptr)
        Log::Warningf("AllMissionsManager.{}: the scene has no AdConsensusManager", caller);
    return AdConsensusManager::Instance;
}

}  // namespace

void AllMissionsManager::ShowAdConsensus(std::string forScreen) {
    if (AdManager* facade = AdManager::Facade("AllMissionsManager.ShowAdConsensus")) facade->HideBanner();
    currentAdsChoosen = std::move(forScreen);
    adOffer_.Open();
    const int32_t screen = ScreenOf(currentAdsChoosen);
    if (screen < 0) return;
    if (AdConsensusManager* panel = Panel("ShowAdConsensus")) panel->ShowScreen(screen);
}

void AllMissionsManager::AdConsensusWatchButton() {
    AdsPackage& ads = AdManager::Package();
    if (ads.IsRewardedVideoAvailable()) {
        ads.ShowRewardedVideo(
            adOffer_.Callback(*this, [this](bool completed) { VideoCompleteCash(completed); }));
        return;
    }
    if (AdManager* facade = AdManager::Facade("AllMissionsManager.AdConsensusWatchButton"))
        facade->ShowNoVideoPanel();
}

void AllMissionsManager::VideoCompleteCash(bool completed) {
    // A video closed before its end changes nothing: the panel stays open for another try.
    if (!completed) return;
    if (!adOffer_.TryClaim()) {
        Log::Infof("AllMissionsManager: the \"{}\" offer has paid already; nothing more is paid",
                   currentAdsChoosen);
        return;
    }
    // More time and the double reward end the screen that stopped time; the flat reward leaves time as it
    // is, so taken over a finished or failed screen it does not set the world going behind that screen.
    if (currentAdsChoosen != kFlatReward) Time::SetTimeScale(1.0f);
    GetAdReward();
    if (AdManager* facade = AdManager::Facade("AllMissionsManager.VideoCompleteCash")) facade->ShowBanner();
}

void AllMissionsManager::GetAdReward() {
    if (currentAdsChoosen == kFlatReward) {
        if (SaveManager::Instance != nullptr) {
            SaveManager::Instance->GetMoney(kFlatRewardAmount);
        } else {
            Log::Warning("AllMissionsManager.GetAdReward: no SaveManager; the 1000 are not paid");
        }
    } else if (currentAdsChoosen == kMoreTime) {
        GetMoreTime();
    } else if (currentAdsChoosen == kDoubleReward) {
        GetDoubleReward();
    }
    if (AdConsensusManager* panel = Panel("GetAdReward")) panel->HideAdConsensus();
}

void AllMissionsManager::DescribeOfferOperations(TypeBuilder<AllMissionsManager>& type) {
    type.Field("currentAdsChoosen", &AllMissionsManager::currentAdsChoosen)
        .Operation("ShowAdConsensus", &AllMissionsManager::ShowAdConsensus)
        .Operation("AdConsensusWatchButton", &AllMissionsManager::AdConsensusWatchButton)
        .Operation("VideoCompleteCash", &AllMissionsManager::VideoCompleteCash)
        .Operation("GetAdReward", &AllMissionsManager::GetAdReward);
}

}  // namespace citydrive
