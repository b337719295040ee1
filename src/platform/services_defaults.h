#pragma once
#include <memory>

namespace citydrive {

class PreferenceStore;
class AdsPackage;
class LinkOpener;
class Network;
class Application;
class RatePopup;

// The services a bare engine gets when the app installed none: the test implementations, which touch no
// file, open no browser and reach no network.

std::shared_ptr<PreferenceStore> MakeDefaultPreferenceStore();
/// A simulated package that keeps consent in memory.
std::shared_ptr<AdsPackage> MakeDefaultAdsPackage();
/// A recording opener.
std::shared_ptr<LinkOpener> MakeDefaultLinkOpener();
std::shared_ptr<Network> MakeDefaultNetwork();
std::shared_ptr<Application> MakeDefaultApplication();
/// A simulated popup keeping its counts in `store`, which must outlive it.
std::shared_ptr<RatePopup> MakeDefaultRatePopup(PreferenceStore& store);

}  // namespace citydrive
