#pragma once
#include <memory>
#include <string>
#include <utility>

namespace citydrive {

class PreferenceStore;
class AdsPackage;
class LinkOpener;
class Network;
class Application;
class RatePopup;

/// The platform services the game reaches. Each accessor creates a stand-in (in-memory store, simulated
/// ads, recording link opener, ...) when none was installed, so a bare engine (tests, benchmarks, tools)
/// always works. The app installs the real ones before the first scene loads and sets the policy to
/// Announce: a stand-in it did not choose is then logged, once, with which one and why.
class Services {
  public:
    /// What a stand-in made for a service nobody installed does: stay quiet (a bare engine's choice), or
    /// warn that the game runs on it.
    enum class StandInPolicy { Quiet, Announce };
    void SetStandInPolicy(StandInPolicy policy) { standInPolicy_ = policy; }

    PreferenceStore& preferences();
    AdsPackage& ads();
    LinkOpener& links();
    Network& network();
    Application& application();
    RatePopup& ratePopup();

    /// Replaces the store; a default rate popup (which keeps its counts in the store) is made again for it.
    void SetPreferences(std::shared_ptr<PreferenceStore> s);
    void SetAds(std::shared_ptr<AdsPackage> s) { ads_ = std::move(s); }
    void SetLinks(std::shared_ptr<LinkOpener> s) { links_ = std::move(s); }
    void SetNetwork(std::shared_ptr<Network> s) { network_ = std::move(s); }
    void SetApplication(std::shared_ptr<Application> s) { application_ = std::move(s); }
    void SetRatePopup(std::shared_ptr<RatePopup> s) {
        ratePopup_ = std::move(s);
        ratePopupIsDefault_ = false;
    }
    /// Whether the player has been told that the store fails to write, since the last write that worked;
    /// kept by the game's write paths so that a failing store is reported once, not at every write.
    bool storeFailureReported() const { return storeFailureReported_; }
    void SetStoreFailureReported(bool reported) { storeFailureReported_ = reported; }
    /// A line for the player about the store that came before there was a line to show it on; the scene's
    /// notification line takes it when it starts.
    void SetPendingStoreNotice(std::string line) { pendingStoreNotice_ = std::move(line); }
    std::string TakePendingStoreNotice() { return std::exchange(pendingStoreNotice_, {}); }

    /// Advances the ads package (its videos and callbacks) by one frame, if one is in use.
    void TickAds(float unscaledSeconds);
    /// Whether a screen of the platform covers the game now: a rewarded video playing, the rating popup.
    bool CoverGame() const;

  private:
    /// The installed service in `slot`, or a stand-in made by `make` (and announced if the policy says so).
    template <class T, class Make>
    T& InstalledOr(std::shared_ptr<T>& slot, const char* service, const char* standIn, Make&& make);

    std::shared_ptr<PreferenceStore> preferences_;
    std::shared_ptr<AdsPackage> ads_;
    std::shared_ptr<LinkOpener> links_;
    std::shared_ptr<Network> network_;
    std::shared_ptr<Application> application_;
    std::shared_ptr<RatePopup> ratePopup_;
    bool ratePopupIsDefault_ = false;
    bool storeFailureReported_ = false;
    std::string pendingStoreNotice_;
    StandInPolicy standInPolicy_ = StandInPolicy::Quiet;
};

}  // namespace citydrive
