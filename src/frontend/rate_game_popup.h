#pragma once
// The rating popup, on top of the platform's rate-popup package. At start the package may show itself if its
// own rules allow (not before the third launch, never once the player rated); the rate button forces it.
// While a forced popup is open the banner is hidden and the button is disabled; closing restores both.
#include <functional>
#include <memory>

#include "engine/component.h"

namespace citydrive {

class Button;

class RateGamePopup : public Component {
  public:
    Button* rateButton = nullptr;  ///< opens the popup on demand; scene data, default none

    void Start() override;
    void OnDestroy() override;

    /// Hides the banner and opens the popup now.
    void ForceShowPopup();
    /// The package's close callback: the button and the banner come back.
    void PopupClosedMethod();

  private:
    /// The package may close its popup after this component is gone (a scene change); its callback then
    /// finds this flag cleared and does nothing.
    std::function<void()> ClosedCallback();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace citydrive
