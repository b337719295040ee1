#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;
class Button;

/// The one confirmation panel of the rewarded-video offers: it says what the video gives and holds the
/// watch and cancel buttons, which the scene (or a RewardedVideoButton) wires.
class AdConsensusManager : public Component {
  public:
    /// The scene's panel; set when it starts.
    static inline AdConsensusManager* Instance = nullptr;

    GameObject* adConsensusPanel = nullptr;  ///< the whole panel; scene data, default none
    GameObject* cashWindow = nullptr;        ///< the part that shows the amount; default none
    Text* rewardAmountText = nullptr;        ///< the amount or benefit; default none
    Button* cancelButton = nullptr;          ///< closes the panel; default none
    Button* watchButton = nullptr;           ///< asks for the video; default none

    void Start() override;

    /// Opens the panel on screen `num`: 0 the flat 1000, 1 sixty more seconds, 2 twice the current mission
    /// reward; any other number leaves the panel empty.
    void ShowScreen(int32_t num);
    void HideAdConsensus();
    void ShowAdConsensus();
    void CloseAllWindows();

  private:
    void SetPanel(bool active);
    void SetCashWindow(bool active);
    void SetAmountText(const std::string& text);
};

}  // namespace citydrive
