#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;
struct GiftService;

/// The gift panel: four one-time money gifts, one per social page. A press opens the page and, 2 real seconds
/// later, pays the gift and marks it claimed in the save record for good: the panel is a dialog that holds
/// the game's time, and the gift must not wait for it to close. The pending step lives only in this
/// component, so a scene change within the 2 seconds leaves the gift unpaid and offered.
class GiftButton : public Component {
  public:
    GameObject* GiftPanel = nullptr;        ///< the gift panel; scene data, default none
    GameObject* noInternetPanel = nullptr;  ///< shown when a gift is pressed offline; default none

    Text* textSmallYT = nullptr;                 ///< line under the YouTube button; default none
    GameObject* youtubeButtonPressed = nullptr;  ///< "claimed" badge; default none
    GameObject* youtubeButton = nullptr;         ///< the gift button (object with a Button); default none
    std::string youtubeUrl;                      ///< address of the page; scene data, default empty

    Text* textSmallINST = nullptr;                 ///< line under the Instagram button; default none
    GameObject* instagramButtonPressed = nullptr;  ///< "claimed" badge; default none
    GameObject* instagramButton = nullptr;         ///< the gift button; default none
    std::string instagramUrl;                      ///< address of the page; default empty

    Text* textSmallFB = nullptr;                  ///< line under the Facebook button; default none
    GameObject* facebookButtonPressed = nullptr;  ///< "claimed" badge; default none
    GameObject* facebookButton = nullptr;         ///< the gift button; default none
    std::string facebookUrl;                      ///< address of the page; default empty

    Text* textSmallTW = nullptr;                 ///< line under the Twitter button; default none
    GameObject* twitterButtonPressed = nullptr;  ///< "claimed" badge; default none
    GameObject* twitterButton = nullptr;         ///< the gift button; default none
    std::string twitterUrl;                      ///< address of the page; default empty

    int32_t YouTubeReward = 5000;    ///< money of the YouTube gift; default 5000
    int32_t InstagramReward = 2000;  ///< money of the Instagram gift; default 2000
    int32_t FBReward = 2000;         ///< money of the Facebook gift; default 2000
    int32_t TwitterReward = 2000;    ///< money of the Twitter gift; default 2000

    /// Line of a gift that was claimed.
    static constexpr const char* kClaimedLine = "You have already claimed your reward";
    /// Seconds of game time between a press and its payment.
    static constexpr float kClaimDelay = 2.0f;

    void Start() override;

    void ShowGiftPanel();

    // Starting a claim (the four gift buttons).
    void YoutubeButtonClickedWait();
    void InstagramButtonClickedWait();
    void FacebookButtonClickedWait();
    void TwitterButtonClickedWait();

    // Finishing a claim (run by name, 2 seconds after the press).
    void YoutubeButtonClicked();
    void InstagramButtonClicked();
    void FacebookButtonClicked();
    void TwitterButtonClicked();

    /// Refreshes the garage money display.
    void UpdateMoney();
    /// Opens `val` in the system browser.
    void OpenURL(std::string val);

  private:
    void ShowOffered(const GiftService& service);
    void ShowClaimed(const GiftService& service);
    bool IsClaimed(const GiftService& service) const;
    void StartClaim(const GiftService& service);
    void FinishClaim(const GiftService& service);
};

}  // namespace citydrive
