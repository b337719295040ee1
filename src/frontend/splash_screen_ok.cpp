/*
 * Takes the player past the privacy policy and the advert consent, then loads the next scene
 * behind a progress display. A routine begun in Start waits and then picks one of three ways on:
 * the privacy window, the advert window, or straight to loading. The button handlers resume where
 * that routine stopped: confirming the policy leads to the advert window or to the load, and both
 * advert answers meet in AnswerAdsConsent. These paths end in LoadLevel, whose routine holds the
 * finished scene back until the full bar has been shown.
 */
#include "frontend/splash_screen_ok.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/async_operation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "platform/ads_package.h"
#include "platform/application.h"
#include "platform/link_opener.h"
#include "state/audio_manager.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

/// A scene load's progress once the scene is built and only its activation is left.
constexpr float kBuiltProgress = 0.9f;

AdsPackage& Ads() {
    return Engine::Current().services().ads();
}

// With no SaveManager the answer is false, so the player is asked again instead of being let
// through unasked.
bool PolicyAccepted() {
    if (SaveManager::Instance == nullptr) {
        Log::Warning("SplashScreenOK: no SaveManager; the privacy policy counts as not accepted");
        return false;
    }
    return SaveManager::Instance->DidUserConsentedToPrivacyPolicy();
}

// Accepts null, so the panel and its windows can be left unset in the scene.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

void SplashScreenOK::Start() {
    StartRoutine(CheckConsentAfterDelay());
}

Routine SplashScreenOK::CheckConsentAfterDelay() {
    co_await WaitForSeconds(delay);
    // The policy is checked first: the advert question comes up only once the policy is accepted,
    // even when neither has been answered.
    if (!PolicyAccepted()) {
        ShowPrivacyWindow();
    } else if (Ads().IsUserConsentSet()) {
        HidePanel();
        LoadLevel(NextSceneToLoad);
        // LoadLevel only starts a routine, so this does not wait for the load to finish.
        Ads().Initialize();
    } else {
        ShowAdsConsentWindow();
    }
}

void SplashScreenOK::SetConfirmButtonInteractable(Toggle* toggle) {
    if (toggle == nullptr) {
        Log::Warningf("SplashScreenOK on \"{}\": SetConfirmButtonInteractable needs the policy checkbox",
                      name());
    } else if (confirmButton == nullptr) {
        Log::Warningf("SplashScreenOK on \"{}\": confirmButton is not set", name());
    } else {
        // Copies the state both ways: ticking enables the button and unticking disables it again.
        confirmButton->interactable = toggle->isOn();
    }
    PlayClick();
}

void SplashScreenOK::ConfirmButtonPressed() {
    // The acceptance is written before anything else is shown, so quitting at the advert question keeps it.
    if (SaveManager::Instance != nullptr) {
        SaveManager::Instance->PrivacyPolicyAccepted();
    } else {
        Log::Warning("SplashScreenOK: no SaveManager; the privacy acceptance is not kept");
    }
    // The advert consent is stored apart from the save record, so it can already be answered while
    // the policy was not; the second window is then skipped.
    if (Ads().IsUserConsentSet()) {
        HidePanel();
        LoadLevel(NextSceneToLoad);
    } else {
        ShowAdsConsentWindow();
    }
    PlayClick();
}

void SplashScreenOK::PersonalizedAdsButtonPressed() {
    AnswerAdsConsent(true);
}

void SplashScreenOK::NonPersonalizedAdsButtonPressed() {
    AnswerAdsConsent(false);
}

// The answer is handed over before Initialize, so the ads package already has it when it starts
// up.
void SplashScreenOK::AnswerAdsConsent(bool personalised) {
    Ads().SetUserConsent(personalised);
    Ads().Initialize();
    HidePanel();
    LoadLevel(NextSceneToLoad);
    PlayClick();
}

void SplashScreenOK::QuitAppButtonPressed() {
    Engine::Current().services().application().Quit();
}

void SplashScreenOK::OpenURL(std::string val) {
    LinkOpener& links = Engine::Current().services().links();
    if (!links.Open(val)) Log::Warningf("SplashScreenOK: could not open \"{}\": {}", val, links.LastError());
}

void SplashScreenOK::LoadLevel(std::string level) {
    StartRoutine(LoadYourAsyncSceneWithBar(std::move(level)));
}

// `level` is taken by value because the routine outlives the call that started it and still needs
// the name for the error message after many frames.
Routine SplashScreenOK::LoadYourAsyncSceneWithBar(std::string level) {
    asyncLoad = SceneManager::Current().LoadSceneAsync(level);
    // A local owner keeps this routine on its own load even if another call puts a different one
    // in asyncLoad.
    const std::shared_ptr<AsyncOperation> load = asyncLoad;
    // The built scene waits at 0.9 until a frame showing the full bar and "100%" has been drawn; otherwise it
    // would replace the splash at the end of the very frame that first wrote them.
    load->allowSceneActivation = false;
    if (percentText != nullptr) percentText->text = "0%";
    while (!load->isDone()) {
        ShowProgress(load->progress());
        // Sampled before the frame passes and acted on after it. At progress 0.9 this pass writes
        // "100%", one frame goes by, and only then is activation allowed. Testing after the wait
        // could release a scene that reached 0.9 in the meantime, with the full bar never shown.
        const bool built = load->progress() >= kBuiltProgress;
        co_await NextFrame();
        if (built) load->allowSceneActivation = true;
    }
    // A load that is done may still have failed, so that is asked separately; it is only logged,
    // with no second try here.
    if (load->failed()) Log::Errorf("SplashScreenOK: the scene \"{}\" could not be loaded", level);
}

// Bar and text run on different scales while building: 0.45 puts the bar at 0.5 but the text at
// "45%". At 0.9 both are full.
void SplashScreenOK::ShowProgress(float p) {
    if (loadingBar != nullptr) loadingBar->SetValue(p / kBuiltProgress);
    // Float arithmetic on purpose: 0.45f * 100 is 45, where the double product would cut to 44.
    const float percent = p < kBuiltProgress ? p * 100.0f : std::min(p / kBuiltProgress, 1.0f) * 100.0f;
    if (percentText != nullptr)
        percentText->text = std::to_string(static_cast<int32_t>(std::trunc(percent))) + "%";
}

// Sets both windows explicitly, because HidePanel leaves their own flags as they were; otherwise
// both could show at once.
void SplashScreenOK::ShowPrivacyWindow() {
    SetActive(GDPRPanel, true);
    SetActive(WindowGDPR, true);
    SetActive(WindowUserConsentAds, false);
}

void SplashScreenOK::ShowAdsConsentWindow() {
    SetActive(GDPRPanel, true);
    SetActive(WindowUserConsentAds, true);
    SetActive(WindowGDPR, false);
}

void SplashScreenOK::HidePanel() {
    SetActive(GDPRPanel, false);
}

void SplashScreenOK::PlayClick() {
    if (AudioManager::Instance != nullptr) AudioManager::Instance->PlaySoundButtonClicked();
}

// The name "LoadYourAsyncSceneWithBar" is bound to LoadLevel, so a control using it gets a started
// routine.
CITYDRIVE_COMPONENT(SplashScreenOK) {
    type.Field("NextSceneToLoad", &SplashScreenOK::NextSceneToLoad)
        .Field("delay", &SplashScreenOK::delay)
        .Field("loadingBar", &SplashScreenOK::loadingBar)
        .Field("percentText", &SplashScreenOK::percentText)
        .Field("GDPRPanel", &SplashScreenOK::GDPRPanel)
        .Field("WindowGDPR", &SplashScreenOK::WindowGDPR)
        .Field("confirmButton", &SplashScreenOK::confirmButton)
        .Field("WindowUserConsentAds", &SplashScreenOK::WindowUserConsentAds)
        .Operation("SetConfirmButtonInteractable", &SplashScreenOK::SetConfirmButtonInteractable)
        .Operation("ConfirmButtonPressed", &SplashScreenOK::ConfirmButtonPressed)
        .Operation("PersonalizedAdsButtonPressed", &SplashScreenOK::PersonalizedAdsButtonPressed)
        .Operation("NonPersonalizedAdsButtonPressed", &SplashScreenOK::NonPersonalizedAdsButtonPressed)
        .Operation("QuitAppButtonPressed", &SplashScreenOK::QuitAppButtonPressed)
        .Operation("OpenURL", &SplashScreenOK::OpenURL)
        .Operation("LoadYourAsyncSceneWithBar", &SplashScreenOK::LoadLevel)
        .Operation("ShowProgress", &SplashScreenOK::ShowProgress);
}

}  // namespace citydrive
