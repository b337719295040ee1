#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads_package.h"

namespace citydrive {

class Network;

/// An ads package without advertisers: the front end draws its banner and its rewarded-video overlay from
/// the model below, and tests and the autopilot steer it.
///
/// Consent lives in a small file of the package's own (never among the game's preference keys), so it
/// outlives a lost save record and a delete-all of the game's preferences, as a real package's does.
///
/// Nothing fills before Initialize(): no banner on screen, no video ready. A banner asked for earlier
/// appears as soon as the package is initialised and has network and fill.
///
/// Time: the engine calls Tick once per frame, before the scripts' Update, with the unscaled frame time (a
/// finished mission stops the game's time while its video plays). Every callback runs inside Tick, so it
/// arrives on the game thread in a later frame than the call that asked for it.
class SimulatedAdsPackage : public AdsPackage {
  public:
    /// `consentPath` is the file that keeps the consent answer; empty keeps it in memory for this run.
    explicit SimulatedAdsPackage(std::string consentPath);

    /// "ads-consent" in the folder of the preference database at `prefsPath`.
    static std::string ConsentPathNextTo(const std::string& prefsPath);

    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }

    void SetUserConsent(bool personalised) override;
    bool IsUserConsentSet() const override { return consentSet_; }
    bool GetUserConsent() const override { return consentSet_ && personalised_; }

    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;
    bool BannerVisible() const override;
    /// Where the banner was last asked to be; Top by default
    BannerPosition BannerPlace() const { return bannerPosition_; }

    void ShowInterstitial(std::function<void()> closed = {}) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(std::function<void(bool)> completed) override;
    bool RewardedVideoShowing() const override { return videoPlaying_; }

    /// No advert has fill: no banner, no interstitial, no video ready; false by default
    void SetNoFill(bool noFill) { noFill_ = noFill; }
    /// The package sees no network, whatever the device's Network says; false by default
    void SetNoNetwork(bool noNetwork) { noNetwork_ = noNetwork; }
    /// Follows the device's reachability as well (may be null; not owned).
    void SetNetwork(const Network* network) { network_ = network; }
    /// Every video is closed by the player before its end: it reports false at the next Tick; false by
    /// default
    void SetCloseEarly(bool closeEarly) { closeEarly_ = closeEarly; }
    /// Every video is watched at once: it reports true at the next Tick; for the autopilot; false by default
    void SetAutoWatch(bool autoWatch) { autoWatch_ = autoWatch; }
    /// Length of a video in unscaled seconds; 5 by default
    void SetVideoDuration(float seconds) { videoDuration_ = seconds; }
    float VideoDuration() const { return videoDuration_; }

    /// The video overlay the front end draws.
    bool VideoPlaying() const { return videoPlaying_; }
    /// Unscaled seconds until the playing video ends; 0 when none plays
    float VideoSecondsLeft() const { return videoPlaying_ ? videoSecondsLeft_ : 0.0f; }
    /// The player skips the video: it ends now and reports false at the next Tick.
    void Skip();

    /// Advances the video by one frame's unscaled time and runs the callbacks that are due.
    void Tick(float unscaledSeconds) override;

    int32_t InitializeCalls() const { return initializeCalls_; }
    int32_t InterstitialsShown() const { return interstitialsShown_; }
    int32_t VideosShown() const { return videosShown_; }

    /// The last problem with the consent file (unreadable, damaged, not writable); empty when none.
    const std::string& StorageWarning() const { return storageWarning_; }
    /// Receives storage warnings as they happen, e.g. the engine's log; may be empty.
    void SetLogSink(std::function<void(const std::string&)> sink) { logSink_ = std::move(sink); }

  private:
    bool HasFill() const;
    void LoadConsent();
    void Warn(std::string message);
    void FinishVideo(bool watched);

    std::string consentPath_;
    bool consentSet_ = false;
    bool personalised_ = false;
    bool initialized_ = false;
    bool bannerRequested_ = false;
    BannerPosition bannerPosition_ = BannerPosition::Top;
    bool noFill_ = false;
    bool noNetwork_ = false;
    const Network* network_ = nullptr;
    bool closeEarly_ = false;
    bool autoWatch_ = false;
    float videoDuration_ = 5.0f;
    bool videoPlaying_ = false;
    float videoSecondsLeft_ = 0.0f;
    std::function<void(bool)> videoCompleted_;
    std::vector<std::function<void()>> due_;
    int32_t initializeCalls_ = 0;
    int32_t interstitialsShown_ = 0;
    int32_t videosShown_ = 0;
    std::string storageWarning_;
    std::function<void(const std::string&)> logSink_;
};

}  // namespace citydrive
