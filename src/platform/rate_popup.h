#pragma once
#include <functional>

namespace citydrive {

/// The rate-the-game popup package. `closed` runs once when a popup that was shown closes; a popup that was
/// not shown never calls it.
class RatePopup {
  public:
    virtual ~RatePopup() = default;

    /// Shows the popup if the package's own rules allow it now; true when it is shown.
    virtual bool ShowIfRulesAllow(std::function<void()> closed) = 0;
    /// Shows the popup at once.
    virtual void ShowNow(std::function<void()> closed) = 0;
    /// Whether the popup is on the screen now (it covers the game).
    virtual bool Showing() const { return false; }
};

}  // namespace citydrive
