/*
 * Forwards a scene's banner and interstitial requests to the engine's ads package and explains to
 * the player why a video cannot play. Code elsewhere reaches the component through the shared
 * Instance, published in Awake, while Package is static and needs no AdManager. Starting the
 * component shows the banner and hides both explanation panels.
 */
#include "frontend/ad_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/ads_package.h"
#include "platform/network.h"

namespace citydrive {

// The result may be null even after the warning, so callers have to test it before use.
AdManager* AdManager::Facade(const char* caller) {
    if (Instance == nullptr)
        Log::Warningf("{}: the scene has no AdManager; the banner is left as it is", caller);
    return Instance;
}

AdsPackage& AdManager::Package() {
    return Engine::Current().services().ads();
}

void AdManager::Awake() {
    PublishInstance(Instance);
}

void AdManager::Start() {
    ShowBanner();
    // A missing panel is passed over quietly here; ShowNoVideoPanel logs it once it is actually
    // needed.
    if (noInternetPanel != nullptr) noInternetPanel->SetActive(false);
    if (noVideosAvailablePanel != nullptr) noVideosAvailablePanel->SetActive(false);
}

void AdManager::ShowBanner() {
    Package().ShowBanner(BannerPosition::Top, BannerType::Standard);
}

void AdManager::HideBanner() {
    Package().HideBanner();
}

void AdManager::ShowInterstitial() {
    Package().ShowInterstitial();
}

void AdManager::ShowNoVideoPanel() {
    // Network access is checked at the moment of the call and only selects the explanation; the
    // caller has already found that no video can play.
    const bool online = Engine::Current().services().network().IsReachable();
    GameObject* panel = online ? noVideosAvailablePanel : noInternetPanel;
    if (panel == nullptr) {
        Log::Warningf("AdManager on \"{}\": {} is not set; the player is not told why no video plays", name(),
                      online ? "noVideosAvailablePanel" : "noInternetPanel");
        return;
    }
    panel->SetActive(true);
}

CITYDRIVE_COMPONENT(AdManager) {
    type.Field("noInternetPanel", &AdManager::noInternetPanel)
        .Field("noVideosAvailablePanel", &AdManager::noVideosAvailablePanel)
        .Operation("ShowBanner", &AdManager::ShowBanner)
        .Operation("HideBanner", &AdManager::HideBanner)
        .Operation("ShowInterstitial", &AdManager::ShowInterstitial)
        .Operation("ShowNoVideoPanel", &AdManager::ShowNoVideoPanel);
}

}  // namespace citydrive
