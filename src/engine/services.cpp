#include "engine/services.h"

#include <stdexcept>

#include "platform/ads_package.h"
#include "platform/services_defaults.h"

namespace citydrive {

PreferenceStore& Services::preferences() {
    if (!preferences_) preferences_ = MakeDefaultPreferenceStore();
    return *preferences_;
}
AdsPackage& Services::ads() {
    if (!ads_) ads_ = MakeDefaultAdsPackage();
    return *ads_;
}
LinkOpener& Services::links() {
    if (!links_) links_ = MakeDefaultLinkOpener();
    return *links_;
}
Network& Services::network() {
    if (!network_) network_ = MakeDefaultNetwork();
    return *network_;
}
Application& Services::application() {
    if (!application_) application_ = MakeDefaultApplication();
    return *application_;
}
RatePopup& Services::ratePopup() {
    if (!ratePopup_) {
        ratePopup_ = MakeDefaultRatePopup(preferences());
        ratePopupIsDefault_ = true;
    }
    return *ratePopup_;
}

void Services::SetPreferences(std::shared_ptr<PreferenceStore> s) {
    preferences_ = std::move(s);
    storeFailureReported_ = false;
    pendingStoreNotice_.clear();
    // The default popup holds a reference to the old store; it must not outlive it.
    if (ratePopupIsDefault_) ratePopup_.reset();
}

void Services::TickAds(float unscaledSeconds) {
    if (ads_) ads_->Tick(unscaledSeconds);
}

}  // namespace citydrive
