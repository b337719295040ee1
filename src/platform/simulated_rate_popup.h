#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/rate_popup.h"

namespace citydrive {

class LinkOpener;
class PreferenceStore;

/// The rate popup as a model the front end draws (Visible, and the three answers as buttons).
///
/// Its rules: ShowIfRulesAllow shows the popup from the third launch on (launches counted by RegisterLaunch),
/// never once the player has rated or said never, and at most once per run. ShowNow ignores the rules. The
/// counts live in the game's preference store under keys of their own, so a preference reset starts them
/// over, as it would on a fresh install.
class SimulatedRatePopup : public RatePopup {
  public:
    static constexpr const char* kLaunchesKey = "ratepopup.launches";
    static constexpr const char* kRatedKey = "ratepopup.rated";
    static constexpr const char* kNeverKey = "ratepopup.never";
    /// Launches before the rules let the popup show; 3
    static constexpr int32_t kFirstLaunchShown = 3;

    /// `store` must outlive the popup.
    explicit SimulatedRatePopup(PreferenceStore& store);

    /// Counts this run as a launch; the front end calls it once at start-up.
    void RegisterLaunch();
    int32_t Launches() const;

    bool ShowIfRulesAllow(std::function<void()> closed) override;
    void ShowNow(std::function<void()> closed) override;
    /// Whether the rules would show the popup now.
    bool RulesAllow() const;

    bool Visible() const { return visible_; }
    bool Showing() const override { return visible_; }
    /// The player rates: the store page opens (when one is set), the popup closes and never shows by the
    /// rules again.
    void Rate();
    /// The player answers later: the popup closes.
    void Later();
    /// The player declines: the popup closes and never shows by the rules again.
    void Never();

    /// Where Rate sends the player; `opener` may be null (nothing opens) and is not owned.
    void SetStorePage(LinkOpener* opener, std::string address);

  private:
    void Show(std::function<void()> closed);
    void Close();
    /// Stores one of the popup's counts; false when the store refused.
    bool Store(const char* key, int32_t value);

    PreferenceStore& store_;
    LinkOpener* opener_ = nullptr;
    std::string storePage_;
    bool visible_ = false;
    bool shownThisRun_ = false;
    std::vector<std::function<void()>> closed_;
};

}  // namespace citydrive
