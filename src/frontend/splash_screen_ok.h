#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace citydrive {

class AsyncOperation;
class Button;
class Slider;
class Text;
class Toggle;

/// The consent splash, the game's first scene. After a short wait it makes sure the privacy policy (kept in
/// the save record) and the advert consent (kept by the ads package) are answered, asking only what is
/// missing, then loads the next scene behind a bar and a percentage.
///
/// The panel shows one of: nothing (loading), the privacy window, the advert-consent window. The only ways
/// past the privacy window are accepting it or quitting.
class SplashScreenOK : public Component {
  public:
    std::string NextSceneToLoad;                 ///< scene loaded after the splash; scene data, default empty
    float delay = 3.0f;                          ///< seconds before the consent check; default 3
    Slider* loadingBar = nullptr;                ///< load progress, 0 to 1; default none
    Text* percentText = nullptr;                 ///< load progress in percent; default none
    std::shared_ptr<AsyncOperation> asyncLoad;   ///< the load started here; none until it starts
    GameObject* GDPRPanel = nullptr;             ///< the panel holding both windows; default none
    GameObject* WindowGDPR = nullptr;            ///< the privacy-policy window; default none
    Button* confirmButton = nullptr;             ///< confirms the privacy policy; default none
    GameObject* WindowUserConsentAds = nullptr;  ///< the advert-consent window; default none

    void Start() override;

    /// The policy checkbox changed: confirm is possible exactly while it is ticked.
    void SetConfirmButtonInteractable(Toggle* toggle);
    void ConfirmButtonPressed();
    void PersonalizedAdsButtonPressed();
    void NonPersonalizedAdsButtonPressed();
    void QuitAppButtonPressed();
    /// Opens `val` in the system browser.
    void OpenURL(std::string val);

    /// Loads scene `level`, showing its progress every frame until it replaces this scene.
    Routine LoadYourAsyncSceneWithBar(std::string level);
    /// Starts LoadYourAsyncSceneWithBar(level) (for controls, which cannot start routines themselves).
    void LoadLevel(std::string level);

    /// Shows load progress `p` (0 to 1): the bar at p ÷ 0.9 (full from 0.9 on), the text in whole percent,
    /// p × 100 below 0.9 and 100 from there (at most 89 % while building, then 100 %).
    void ShowProgress(float p);

  private:
    Routine CheckConsentAfterDelay();
    void AnswerAdsConsent(bool personalised);
    void ShowPrivacyWindow();
    void ShowAdsConsentWindow();
    void HidePanel();
    static void PlayClick();
};

}  // namespace citydrive
