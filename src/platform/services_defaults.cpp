/*
 * Builds the fallback services as a new object on every call; nothing is cached here, so whoever
 * needs one shared instance must keep the returned pointer.
 */
#include "platform/services_defaults.h"

#include "platform/application.h"
#include "platform/default_network.h"
#include "platform/memory_preference_store.h"
#include "platform/recording_link_opener.h"
#include "platform/simulated_ads_package.h"
#include "platform/simulated_rate_popup.h"

namespace citydrive {

std::shared_ptr<PreferenceStore> MakeDefaultPreferenceStore() {
    return std::make_shared<MemoryPreferenceStore>();
}

std::shared_ptr<AdsPackage> MakeDefaultAdsPackage() {
    return std::make_shared<SimulatedAdsPackage>("");
}

std::shared_ptr<LinkOpener> MakeDefaultLinkOpener() {
    // Opened() and Refused() are not reachable through the returned base type without a cast.
    return std::make_shared<RecordingLinkOpener>();
}

std::shared_ptr<Network> MakeDefaultNetwork() {
    return std::make_shared<DefaultNetwork>();
}

std::shared_ptr<Application> MakeDefaultApplication() {
    return std::make_shared<Application>();
}

std::shared_ptr<RatePopup> MakeDefaultRatePopup(PreferenceStore& store) {
    // No store page is set here, so Rate() records the answer but opens nothing until SetStorePage
    // is called.
    return std::make_shared<SimulatedRatePopup>(store);
}

}  // namespace citydrive
