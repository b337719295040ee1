#pragma once
#include <cstdint>

#include "engine/component.h"
#include "hub/rewarded_video_guard.h"

namespace citydrive {

class Button;

/// A button outside the mission screens that offers its own amount of money for a rewarded video. It
/// borrows the offer panel of AdConsensusManager and hooks its own handler onto the panel's watch button
/// while its offer is open.
class RewardedVideoButton : public Component {
  public:
    int32_t moneyAmount = 0;  ///< money the video pays; scene data, default 0

    /// Opens the panel with this button's amount and takes over the watch button.
    void ShowAdConsensus();
    /// Lets go of the watch button and hides the panel.
    void HideAdConsensus();
    /// The watch button: closes the panel and plays the video, or says why none can play.
    void GetDoubleReward();
    /// The package's answer: a video watched to the end pays `moneyAmount`, once per offer.
    void VideoCompleteCash(bool completed);

    void OnDestroy() override;

  private:
    void ReleaseWatchButton();

    Button* hookedButton_ = nullptr;
    int listenerId_ = 0;
    RewardedVideoGuard guard_;
};

}  // namespace citydrive
