/*
 * Hands out the platform services through one shared pattern: an accessor fills an empty slot on
 * first use and keeps what it made there. Setters write the same slots, while TickAds and
 * CoverGame only look at them.
 */
#include "engine/services.h"

#include <stdexcept>

#include "engine/log.h"
#include "platform/ads_package.h"
#include "platform/rate_popup.h"
#include "platform/services_defaults.h"

namespace citydrive {

template <class T, class Make>
T& Services::InstalledOr(std::shared_ptr<T>& slot, const char* service, const char* standIn, Make&& make) {
    if (!slot) {
        slot = make();
        if (standInPolicy_ == StandInPolicy::Announce)
            Log::Warningf("Services: no {} was installed; the game uses {} instead", service, standIn);
    }
    return *slot;
}

PreferenceStore& Services::preferences() {
    return InstalledOr(preferences_, "preference store", "an in-memory store (nothing is kept after the run)",
                       [] { return MakeDefaultPreferenceStore(); });
}
AdsPackage& Services::ads() {
    return InstalledOr(ads_, "ads package", "the simulated one (consent kept in memory)",
                       [] { return MakeDefaultAdsPackage(); });
}
LinkOpener& Services::links() {
    return InstalledOr(links_, "link opener", "one that only records the links (none is opened)",
                       [] { return MakeDefaultLinkOpener(); });
}
Network& Services::network() {
    return InstalledOr(network_, "network", "the default one", [] { return MakeDefaultNetwork(); });
}
Application& Services::application() {
    return InstalledOr(application_, "application", "a default one", [] { return MakeDefaultApplication(); });
}
RatePopup& Services::ratePopup() {
    if (!ratePopup_) ratePopupIsDefault_ = true;
    return InstalledOr(ratePopup_, "rate popup", "the simulated one (counts kept in the preference store)",
                       [this] { return MakeDefaultRatePopup(preferences()); });
}

void Services::SetPreferences(std::shared_ptr<PreferenceStore> s) {
    preferences_ = std::move(s);
    // The flag and the notice concern the store just replaced.
    storeFailureReported_ = false;
    pendingStoreNotice_.clear();
    // The default popup holds a reference to the old store; it must not outlive it.
    if (ratePopupIsDefault_) ratePopup_.reset();
}

void Services::TickAds(float unscaledSeconds) {
    if (ads_) ads_->Tick(unscaledSeconds);
}

bool Services::CoverGame() const {
    return (ads_ && ads_->RewardedVideoShowing()) || (ratePopup_ && ratePopup_->Showing());
}

}  // namespace citydrive
