#pragma once
#include <functional>

namespace citydrive {

/// Where the banner sits on the screen.
enum class BannerPosition { Top, Bottom };

/// The banner's format; the game always asks for the standard one.
enum class BannerType { Standard };

/// The ads mediation package: consent, banner, interstitial and rewarded videos. Every callback runs on the
/// game thread inside a frame, never inside the call that asked for it.
class AdsPackage {
  public:
    virtual ~AdsPackage() = default;

    /// Starts the package; calling it again changes nothing.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    /// Records the player's advert consent: true = personalised adverts allowed. Kept by the package itself.
    virtual void SetUserConsent(bool personalised) = 0;
    /// Whether the player has answered the consent question.
    virtual bool IsUserConsentSet() const = 0;
    /// The recorded answer; false when there is none.
    virtual bool GetUserConsent() const = 0;

    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;
    /// Whether a banner is on the screen now.
    virtual bool BannerVisible() const = 0;

    /// Shows an interstitial; `closed` (may be empty) runs when it has gone.
    virtual void ShowInterstitial(std::function<void()> closed = {}) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Plays a rewarded video; `completed` receives true when it was watched to the end. It is always called
    /// exactly once, with false when no video could be played.
    virtual void ShowRewardedVideo(std::function<void(bool)> completed) = 0;
    /// Whether a rewarded video is on the screen now (it covers the game).
    virtual bool RewardedVideoShowing() const { return false; }

    /// The engine calls this once per frame on the game thread, before the scripts' Update, with the unscaled
    /// frame time; the package runs the callbacks that are due from here. A package whose callbacks already
    /// arrive on the game thread has nothing to do.
    virtual void Tick(float unscaledSeconds) {}
};

}  // namespace citydrive
