/*
 * Works through the consent splash one press at a time. Tick searches a scene for the splash once
 * and keeps the pointer until SceneChanged clears it. While the splash lives, Tick returns true
 * and picks its step from the window shown: privacy box, then confirm button, or the adverts
 * answer. The time of the last press, shared by the three steps, paces them.
 */
#include "app/autopilot/splash_answerer.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "frontend/splash_screen_ok.h"

namespace citydrive {

namespace {

/// Seconds between two presses, so each press is seen by the game before the next.
constexpr double kPressAgain = 0.4;

}  // namespace

void SplashAnswerer::SceneChanged() {
    splash_ = nullptr;
    looked_ = false;
}

bool SplashAnswerer::Tick(AutopilotContext& context) {
    if (!looked_) {
        splash_ = context.engine.activeScene().FindObjectOfType<SplashScreenOK>(true);
        // Set even when nothing was found, so a scene without a splash is not searched again every
        // frame.
        looked_ = true;
    }
    if (splash_ == nullptr || splash_->destroyed()) return false;
    context.controls.Release();
    const double now = context.now();
    // Still true while waiting, which keeps the frame claimed for the splash.
    if (now - lastPress_ < kPressAgain) return true;

    if (UiFinder::Shown(splash_->WindowGDPR)) {
        Toggle* box = context.ui.FindToggle("SetConfirmButtonInteractable", splash_->WindowGDPR);
        if (box != nullptr && !box->isOn()) {
            // A tap that fails leaves lastPress_ alone, so it is tried again on the next call
            // without the pause.
            if (context.controls.Tap(*box)) {
                context.Say("consent", fmt::format("ticking the privacy policy box ({})",
                                                   UiFinder::Describe(box->gameObject())));
                lastPress_ = now;
            }
            return true;
        }
        // The splash's own button comes first; the search by handler name steps in when that one
        // is unset or not shown.
        Button* confirm = splash_->confirmButton;
        if (confirm == nullptr || !UiFinder::Shown(&confirm->gameObject()))
            confirm = context.ui.FindButton("ConfirmButtonPressed", splash_->WindowGDPR);
        if (confirm != nullptr && context.controls.Tap(*confirm)) {
            context.Say("consent", fmt::format("privacy policy accepted ({})",
                                               UiFinder::Describe(confirm->gameObject())));
            lastPress_ = now;
        }
        return true;
    }
    if (UiFinder::Shown(splash_->WindowUserConsentAds)) {
        if (Button* yes =
                context.ui.FindButton("PersonalizedAdsButtonPressed", splash_->WindowUserConsentAds)) {
            if (context.controls.Tap(*yes)) {
                context.Say("consent", fmt::format("personalised adverts allowed ({})",
                                                   UiFinder::Describe(yes->gameObject())));
                lastPress_ = now;
            }
        }
    }
    return true;
}

}  // namespace citydrive
