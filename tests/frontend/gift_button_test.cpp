// The gift panel: offer lines, a claim that pays 2 seconds after the press, and the cases where nothing is
// paid (offline, a scene change while the claim is pending, a claim made twice).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/gift_button.h"
#include "frontend_fixture.h"
#include "state/update_money_garage.h"

namespace citydrive::testing {
namespace {

/// The widgets of one service as the panel holds them.
struct ServiceWidgets {
    // These pointers are borrowed from objects in the scene, so they are good only as long as that
    // scene lives.
    Text* line = nullptr;
    GameObject* badge = nullptr;
    GameObject* button = nullptr;
    // Between press and payment a service is neither offered nor claimed: its button is still
    // shown but no longer interactable.
    bool Offered() const {
        return button->activeSelf() && button->GetComponent<Button>()->interactable && !badge->activeSelf();
    }
    // The button has to be both hidden and not interactable, so a button that is merely switched
    // off does not count as claimed.
    bool Claimed() const {
        return !button->activeSelf() && !button->GetComponent<Button>()->interactable &&
               badge->activeSelf() && line->text == GiftButton::kClaimedLine;
    }
};

class GiftButtonTest : public FrontendTest {
  protected:
    // Woken before a test builds its panel, because the claims are read from and paid into
    // SaveManager::Instance. Its object moves to the persistent scene, which is why it is still
    // there after a scene change.
    GiftButtonTest() { WakeSaveManager(); }

    /// A panel in the active scene, as the game scene has it; it starts in the next frame.
    GiftButton& BuildPanel() {
        GameObject& root = Object("Gifts");
        GiftButton& gifts = root.AddComponent<GiftButton>();
        gifts.GiftPanel = &Object("GiftPanel", &root);
        // Hidden from the start so that ShowGiftPanel has a visible effect. The offline panel gets
        // no such call here, yet the first test expects it hidden after one frame.
        gifts.GiftPanel->SetActive(false);
        gifts.noInternetPanel = &Object("NoInternet", &root);
        // Takes the panel's members by reference, so each call both fills in the GiftButton and
        // records the same widgets for the checks.
        const auto wire = [&](const char* name, Text*& line, GameObject*& badge, GameObject*& button,
                              std::string& url, const std::string& address, const char* press) {
            line = &Object(std::string(name) + " line", &root).AddComponent<Text>();
            badge = &Object(std::string(name) + " claimed", &root);
            button = &Object(std::string(name) + " button", &root);
            // The listener holds the target and the name of the operation as text, so a press goes
            // through the lookup by name. A misspelt name would still compile.
            button->AddComponent<Button>().onClick.persistent.push_back({&gifts, press, {}});
            url = address;
            services.push_back({line, badge, button});
        };
        // A test may build a second panel after a scene change. Without this, index 0 would still
        // refer to the widgets of the old scene.
        services.clear();
        // The order of these four calls fixes the indexes used by the tests: 0 for YouTube, 1 for
        // Instagram, 2 for Facebook, 3 for Twitter.
        wire("YT", gifts.textSmallYT, gifts.youtubeButtonPressed, gifts.youtubeButton, gifts.youtubeUrl,
             "https://www.youtube.com/@citydrive", "YoutubeButtonClickedWait");
        wire("INST", gifts.textSmallINST, gifts.instagramButtonPressed, gifts.instagramButton,
             gifts.instagramUrl, "https://www.instagram.com/citydrive", "InstagramButtonClickedWait");
        wire("FB", gifts.textSmallFB, gifts.facebookButtonPressed, gifts.facebookButton, gifts.facebookUrl,
             "https://www.facebook.com/citydrive", "FacebookButtonClickedWait");
        wire("TW", gifts.textSmallTW, gifts.twitterButtonPressed, gifts.twitterButton, gifts.twitterUrl,
             "https://twitter.com/citydrive", "TwitterButtonClickedWait");
        GameObject& money = Object("Money");
        // Gives the tests a money display to read after a payment; its text component sits on the
        // same object.
        display = &money.AddComponent<UpdateMoneyGarage>();
        display->totalMoneyTextUI = &money.AddComponent<Text>();
        return gifts;
    }

    /// Presses the YouTube button as a tap would.
    bool TapYouTube() { return services[0].button->GetComponent<Button>()->Click(); }

    std::vector<ServiceWidgets> services;  // YouTube, Instagram, Facebook, Twitter
    UpdateMoneyGarage* display = nullptr;
};

TEST_F(GiftButtonTest, AFreshSaveOffersEveryGiftWithItsLine) {
    GiftButton& gifts = BuildPanel();
    // The panel starts in this frame, and the lines and button states are checked only after it.
    Frame();
    const std::vector<std::string> lines{
        "Subscribe us to earn <color=lime><b> 5000 </b></color> game coins",
        "Follow us to earn <color=lime><b> 2000 </b></color> game coins",
        "Like us to earn <color=lime><b> 2000 </b></color> game coins",
        "Follow us to earn <color=lime><b> 2000 </b></color> game coins",
    };
    for (size_t i = 0; i < services.size(); ++i) {
        EXPECT_EQ(services[i].line->text, lines[i]) << i;
        EXPECT_TRUE(services[i].Offered()) << i;
    }
    // Only the tags go; the spaces inside them stay, which leaves two on each side of the number.
    EXPECT_EQ(StripRichText(services[0].line->text), "Subscribe us to earn  5000  game coins");
    EXPECT_FALSE(gifts.noInternetPanel->activeSelf());
    gifts.ShowGiftPanel();
    EXPECT_TRUE(gifts.GiftPanel->activeSelf());
}

TEST_F(GiftButtonTest, RewardsSetInTheSceneShowInTheLines) {
    GiftButton& gifts = BuildPanel();
    // Set before the first frame, because the line is expected to carry the reward once the panel
    // has started.
    gifts.FBReward = 750;
    Frame();
    EXPECT_EQ(services[2].line->text, "Like us to earn <color=lime><b> 750 </b></color> game coins");
}

TEST_F(GiftButtonTest, YouTubePaysTwoSecondsAfterThePressAndStaysClaimed) {
    BuildPanel();
    Frame();
    ASSERT_TRUE(TapYouTube());
    // The link opens at the press itself, not when the money arrives.
    EXPECT_EQ(links->Opened(), std::vector<std::string>{"https://www.youtube.com/@citydrive"});
    EXPECT_FALSE(services[0].button->GetComponent<Button>()->interactable) << "no second press";
    // Click returns false because the button is no longer interactable, so its listener is not run
    // again.
    EXPECT_FALSE(TapYouTube());

    // At 60 frames a second this is 114 frames, and the 0.2 s below adds 12. The payment at 2 s,
    // or frame 120, falls between the two checks.
    RunFor(1.9f);
    EXPECT_EQ(SaveManager::Instance->state.money, 0);
    EXPECT_TRUE(services[0].button->activeSelf());
    RunFor(0.2f);
    EXPECT_EQ(SaveManager::Instance->state.money, 5000);
    EXPECT_TRUE(services[0].Claimed());
    EXPECT_EQ(display->totalMoneyTextUI->text, "$ 5,000");
    // Read back from the preference store, which shows that the claim was saved and not just
    // changed in memory.
    const SaveState stored = Stored();
    EXPECT_EQ(stored.money, 5000);
    // A claim leaves 3 in its own flag, while a service not yet claimed keeps 0.
    EXPECT_EQ(stored.youtubeButtonPressed, 3);
    EXPECT_EQ(stored.instagramButtonPressed, 0);
    for (size_t i = 1; i < services.size(); ++i) EXPECT_TRUE(services[i].Offered()) << i;
}

TEST_F(GiftButtonTest, AClaimStaysClaimedInTheNextRun) {
    BuildPanel();
    Frame();
    TapYouTube();
    RunFor(2.5f);
    ASSERT_EQ(Stored().youtubeButtonPressed, 3);

    // The next run: a new engine on the same preferences, with this run's save manager gone.
    engine.Destroy(SaveManager::Instance->gameObject());
    // Instance is static and so shared by both engines; the old manager has to be gone before the
    // next one takes its place.
    ASSERT_EQ(SaveManager::Instance, nullptr);
    Engine next;
    // The same store object carries the saved record from one engine to the other.
    next.services().SetPreferences(store);
    next.services().SetNetwork(network);
    next.services().SetLinks(links);
    SaveManager& saves = next.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
    ASSERT_EQ(SaveManager::Instance, &saves);
    GameObject& root = next.activeScene().CreateObject("Gifts");
    // Only YouTube's widgets and the Instagram line are wired, one claimed service and one still
    // open. The step below runs with the other references not set.
    GiftButton& gifts = root.AddComponent<GiftButton>();
    gifts.textSmallYT = &next.activeScene().CreateObject("YT line").AddComponent<Text>();
    gifts.youtubeButtonPressed = &next.activeScene().CreateObject("YT claimed");
    gifts.youtubeButton = &next.activeScene().CreateObject("YT button");
    Button& button = gifts.youtubeButton->AddComponent<Button>();
    gifts.textSmallINST = &next.activeScene().CreateObject("INST line").AddComponent<Text>();
    // One step starts the panel, which shows the claim from the loaded record with no press in
    // this run.
    next.Step(kFrame);
    EXPECT_EQ(SaveManager::Instance->state.money, 5000);
    EXPECT_FALSE(gifts.youtubeButton->activeSelf());
    EXPECT_FALSE(button.interactable);
    EXPECT_TRUE(gifts.youtubeButtonPressed->activeSelf());
    EXPECT_EQ(gifts.textSmallYT->text, GiftButton::kClaimedLine);
    EXPECT_EQ(gifts.textSmallINST->text, "Follow us to earn <color=lime><b> 2000 </b></color> game coins");
}

TEST_F(GiftButtonTest, OfflineShowsThePanelAndPaysNothing) {
    GiftButton& gifts = BuildPanel();
    Frame();
    // Cut after the panel has started, so the connection has to be checked at the press.
    network->SetForcedOffline(true);
    // Click still succeeds, since the button is interactable; it is the panel's handler that turns
    // the claim down.
    ASSERT_TRUE(TapYouTube());
    EXPECT_TRUE(gifts.noInternetPanel->activeSelf());
    EXPECT_TRUE(links->Opened().empty());
    // Longer than the 2 second delay, so a claim wrongly left pending would have paid by now.
    RunFor(3.0f);
    EXPECT_EQ(SaveManager::Instance->state.money, 0);
    EXPECT_TRUE(services[0].Offered()) << "the player can press again later";

    network->SetForcedOffline(false);
    gifts.noInternetPanel->SetActive(false);
    ASSERT_TRUE(TapYouTube());
    RunFor(2.1f);
    // Exactly one reward: the offline press adds nothing to the later one.
    EXPECT_EQ(SaveManager::Instance->state.money, 5000);
}

TEST_F(GiftButtonTest, AClaimPendingWhenTheSceneChangesIsNeitherPaidNorMarked) {
    BuildPanel();
    Frame();
    TapYouTube();
    // Half of the delay, so the claim is still pending when the scene changes.
    RunFor(1.0f);
    // The new scene has no gift panel. The old widgets must not be used from here on, so the
    // checks read only the save manager and the store until BuildPanel fills services again.
    engine.ChangeScene(std::make_unique<Scene>(engine, "Game"));
    RunFor(3.0f);
    EXPECT_EQ(SaveManager::Instance->state.money, 0);
    EXPECT_EQ(SaveManager::Instance->state.youtubeButtonPressed, 0);
    EXPECT_EQ(Stored().youtubeButtonPressed, 0);
    EXPECT_FALSE(engine.log().Contains("has no operation")) << "the pending step is dropped, not misfired";

    BuildPanel();  // the next scene's panel offers it again
    Frame();
    EXPECT_TRUE(services[0].Offered());
}

TEST_F(GiftButtonTest, AGiftPaysOnceHoweverOftenItsStepsAreCalled) {
    GiftButton& gifts = BuildPanel();
    Frame();
    // Calling the method directly goes around the button's interactable flag, so the panel itself
    // has to ignore the repeat.
    gifts.InstagramButtonClickedWait();
    gifts.InstagramButtonClickedWait();  // a scripted second press while the first is on its way
    RunFor(2.5f);
    EXPECT_EQ(SaveManager::Instance->state.money, 2000);
    gifts.InstagramButtonClicked();  // the finishing step by name, once more
    // With the gift already claimed, a new press must neither pay nor open the link, so the count
    // of opened links stays at 1.
    gifts.InstagramButtonClickedWait();
    RunFor(2.5f);
    EXPECT_EQ(SaveManager::Instance->state.money, 2000);
    EXPECT_EQ(links->Opened().size(), 1u);
    EXPECT_TRUE(services[1].Claimed());
}

TEST_F(GiftButtonTest, EachServicePaysItsOwnRewardAndFlag) {
    GiftButton& gifts = BuildPanel();
    Frame();
    struct Case {
        // Pointers to members let one loop press a different button and read a different flag for
        // each row.
        void (GiftButton::*press)();
        int32_t SaveState::*flag;
        // The running total after this claim, not the single reward: 2000, then 2000 + 2000 =
        // 4000, then 4000 + 5000 = 9000. Reordering the rows means working these out again.
        int32_t money;
    };
    const std::vector<Case> cases{
        {&GiftButton::FacebookButtonClickedWait, &SaveState::facebookButtonPressed, 2000},
        {&GiftButton::TwitterButtonClickedWait, &SaveState::twitterButtonPressed, 4000},
        {&GiftButton::YoutubeButtonClickedWait, &SaveState::youtubeButtonPressed, 9000},
    };
    for (const Case& c : cases) {
        (gifts.*c.press)();
        // Lets each claim finish before the next press; otherwise the totals would not match.
        RunFor(2.1f);
        EXPECT_EQ(Stored().*c.flag, 3);
        EXPECT_EQ(Stored().money, c.money);
    }
    // The one service not pressed here keeps its flag, so no claim marks a neighbour.
    EXPECT_EQ(Stored().instagramButtonPressed, 0);
}

}  // namespace
}  // namespace citydrive::testing
