/*
 * Connects the rate button and the banner to the platform's rating popup. Both ways of opening it
 * pass the same kind of close callback, which ends in `PopupClosedMethod`.
 */
#include "frontend/rate_game_popup.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "frontend/ad_manager.h"
#include "platform/rate_popup.h"

namespace citydrive {

std::function<void()> RateGamePopup::ClosedCallback() {
    // The callback holds the flag weakly, so it can tell both cases apart from a living component:
    // the flag cleared by `OnDestroy`, or gone together with the component.
    std::weak_ptr<bool> alive = alive_;
    return [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) PopupClosedMethod();
    };
}

void RateGamePopup::Start() {
    if (rateButton != nullptr) rateButton->interactable = true;
    // Here the button stays enabled and the banner is left alone, since the package may decide to
    // show nothing and then has nothing to close.
    gameObject().scene().engine().services().ratePopup().ShowIfRulesAllow(ClosedCallback());
}

void RateGamePopup::OnDestroy() {
    *alive_ = false;
}

void RateGamePopup::ForceShowPopup() {
    if (AdManager* ads = AdManager::Facade("RateGamePopup")) ads->HideBanner();
    // Disabled before asking: a package that closes at once must find the button to enable again.
    if (rateButton != nullptr) rateButton->interactable = false;
    gameObject().scene().engine().services().ratePopup().ShowNow(ClosedCallback());
}

void RateGamePopup::PopupClosedMethod() {
    Log::Info("Rate popup closed; the game resumes");
    if (rateButton != nullptr) rateButton->interactable = true;
    if (AdManager* ads = AdManager::Facade("RateGamePopup")) ads->ShowBanner();
}

CITYDRIVE_COMPONENT(RateGamePopup) {
    type.Field("rateButton", &RateGamePopup::rateButton)
        .Operation("ForceShowPopup", &RateGamePopup::ForceShowPopup)
        .Operation("PopupClosedMethod", &RateGamePopup::PopupClosedMethod);
}

}  // namespace citydrive
