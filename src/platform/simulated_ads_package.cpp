#include "platform/simulated_ads_package.h"

#include <cmath>
#include <utility>

#include "platform/network.h"
#include "platform/private_files.h"

namespace citydrive {
namespace {

constexpr const char* kPersonalised = "consent=personalised\n";
constexpr const char* kNonPersonalised = "consent=non-personalised\n";
/// Far more than either answer takes: a larger file is not one this package wrote, and is not read whole.
constexpr size_t kMaxConsentFileBytes = 4096;

}  // namespace

SimulatedAdsPackage::SimulatedAdsPackage(std::string consentPath) : consentPath_(std::move(consentPath)) {
    LoadConsent();
}

std::string SimulatedAdsPackage::ConsentPathNextTo(const std::string& prefsPath) {
    return ParentFolder(prefsPath) + "/ads-consent";
}

void SimulatedAdsPackage::LoadConsent() {
    if (consentPath_.empty()) return;
    std::string error;
    const auto contents = ReadWholeFile(consentPath_, kMaxConsentFileBytes, error);
    if (!contents) {
        if (!error.empty()) Warn("ads consent: " + error + "; the question will be asked again");
        return;
    }
    if (*contents == kPersonalised || *contents == kNonPersonalised) {
        consentSet_ = true;
        personalised_ = *contents == kPersonalised;
        return;
    }
    // Asking again is the safe answer to a damaged file; the next answer replaces it.
    Warn("ads consent: '" + consentPath_ +
         "' holds no answer this package wrote; the question will be asked again");
}

void SimulatedAdsPackage::Warn(std::string message) {
    storageWarning_ = std::move(message);
    if (logSink_) logSink_(storageWarning_);
}

void SimulatedAdsPackage::Initialize() {
    ++initializeCalls_;
    initialized_ = true;
}

void SimulatedAdsPackage::SetUserConsent(bool personalised) {
    consentSet_ = true;
    personalised_ = personalised;
    if (consentPath_.empty()) return;
    std::string error;
    if (!ReplaceFileAtomically(consentPath_, personalised ? kPersonalised : kNonPersonalised, error)) {
        // The answer still holds for this run; only its keeping failed, and the next run asks again.
        Warn("ads consent: " + error + "; the answer is kept for this run only");
    }
}

bool SimulatedAdsPackage::HasFill() const {
    const bool reachable = !noNetwork_ && (network_ == nullptr || network_->IsReachable());
    return initialized_ && reachable && !noFill_;
}

void SimulatedAdsPackage::ShowBanner(BannerPosition position, BannerType type) {
    bannerRequested_ = true;
    bannerPosition_ = position;
}

void SimulatedAdsPackage::HideBanner() {
    bannerRequested_ = false;
}

bool SimulatedAdsPackage::BannerVisible() const {
    return bannerRequested_ && HasFill();
}

void SimulatedAdsPackage::ShowInterstitial(std::function<void()> closed) {
    // A simulated interstitial is gone by the next frame; without fill it never showed, and closes all the
    // same.
    if (HasFill()) ++interstitialsShown_;
    if (closed) due_.push_back(std::move(closed));
}

bool SimulatedAdsPackage::IsRewardedVideoAvailable() const {
    return HasFill() && !videoPlaying_;
}

void SimulatedAdsPackage::ShowRewardedVideo(std::function<void(bool)> completed) {
    if (!IsRewardedVideoAvailable()) {
        if (completed) due_.push_back([completed = std::move(completed)] { completed(false); });
        return;
    }
    ++videosShown_;
    videoPlaying_ = true;
    videoSecondsLeft_ = videoDuration_;
    videoCompleted_ = std::move(completed);
}

void SimulatedAdsPackage::FinishVideo(bool watched) {
    videoPlaying_ = false;
    videoSecondsLeft_ = 0.0f;
    if (auto completed = std::exchange(videoCompleted_, nullptr)) {
        due_.push_back([completed = std::move(completed), watched] { completed(watched); });
    }
}

void SimulatedAdsPackage::Skip() {
    if (videoPlaying_) FinishVideo(false);
}

void SimulatedAdsPackage::Tick(float unscaledSeconds) {
    // A NaN or negative frame time must not stall the video for ever.
    const float seconds = std::isfinite(unscaledSeconds) && unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    if (videoPlaying_) {
        if (autoWatch_) {
            FinishVideo(true);
        } else if (closeEarly_) {
            FinishVideo(false);
        } else {
            videoSecondsLeft_ -= seconds;
            if (!(videoSecondsLeft_ > 0.0f)) FinishVideo(true);
        }
    }
    // Callbacks that ask for another advert queue it for the next Tick, not this one.
    auto due = std::exchange(due_, {});
    for (auto& callback : due) callback();
}

}  // namespace citydrive
