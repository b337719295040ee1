// A money offer outside the missions: it borrows the offer panel, hooks the watch button only while its
// offer is open, and pays its own amount once per offer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/rewarded_video_button.h"
#include "frontend_fixture.h"
#include "offer_panel.h"

namespace citydrive::testing {
namespace {

// Every test starts with one offer panel and one button worth 1500 in the active scene, and with
// videos that last one second, so a watched offer ends within the frames FinishVideo allows.
class RewardedVideoButtonTest : public FrontendTest {
  protected:
    RewardedVideoButtonTest() {
        WakeSaveManager();
        offers = OfferPanel::Build(engine.activeScene());
        button = &Object("Free money").AddComponent<RewardedVideoButton>();
        button->moneyAmount = 1500;
        ads->SetVideoDuration(1.0f);
        Frame();
    }
    /// Runs frames until the playing video has reported.
    void FinishVideo() {
        // The limit of 90 frames keeps a video that never ends from hanging the test. If no video
        // is playing the loop is skipped and just the two closing frames run, so the helper also
        // suits the tests where nothing should be paid.
        for (int i = 0; i < 90 && ads->VideoPlaying(); ++i) Frame();
        Frames(2);
    }
    int32_t Money() const { return SaveManager::Instance->state.money; }

    OfferPanel offers;
    RewardedVideoButton* button = nullptr;
};

TEST_F(RewardedVideoButtonTest, TheAmountShowsInTheMoneyFormatAfterASpace) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // Zero leaves the prefix with its two spaces and no digit, 50 needs no separator and 1234567
    // gets two. The same button serves all four cases, so each pass also shows that opening the
    // offer writes the text afresh.
    for (const Case& c :
         std::vector<Case>{{1500, "$  1,500"}, {0, "$  "}, {50, "$  50"}, {1234567, "$  1,234,567"}}) {
        button->moneyAmount = c.amount;
        button->ShowAdConsensus();
        EXPECT_TRUE(offers.PanelShown());
        EXPECT_TRUE(offers.cashWindow->activeSelf());
        EXPECT_EQ(offers.amount->text, c.text);
        button->HideAdConsensus();
        EXPECT_FALSE(offers.PanelShown());
    }
}

TEST_F(RewardedVideoButtonTest, WatchingPaysTheAmountOnceAndLetsGoOfTheButton) {
    button->ShowAdConsensus();
    button->ShowAdConsensus();  // opened twice: still one listener
    EXPECT_EQ(offers.watch->onClick.listenerCount(), 1u);
    // The click does all of this before any frame runs: it closes the panel, drops the listener
    // and starts the video.
    ASSERT_TRUE(offers.watch->Click());
    EXPECT_FALSE(offers.PanelShown());
    EXPECT_EQ(offers.watch->onClick.listenerCount(), 0u);
    EXPECT_TRUE(ads->VideoPlaying());
    FinishVideo();
    EXPECT_EQ(Money(), 1500);
    EXPECT_EQ(Stored().money, 1500);
    EXPECT_TRUE(ads->BannerVisible());

    // The finished showing has already used up its offer, so a second report of success finds
    // nothing left to pay.
    button->VideoCompleteCash(true);  // a repeated report of the same showing
    EXPECT_EQ(Money(), 1500);

    button->ShowAdConsensus();  // a new offer pays again
    offers.watch->Click();
    FinishVideo();
    EXPECT_EQ(Money(), 3000);
}

TEST_F(RewardedVideoButtonTest, AClosedOfferLeavesTheWatchButtonAlone) {
    button->ShowAdConsensus();
    button->HideAdConsensus();
    // The shared panel is opened again through its own consensus object, not through this button,
    // so the click must reach none of this button's code.
    offers.consensus->ShowAdConsensus();
    offers.watch->Click();
    EXPECT_FALSE(ads->VideoPlaying());
    button->VideoCompleteCash(true);
    FinishVideo();
    EXPECT_EQ(Money(), 0) << "a completion without a watched offer pays nothing";
}

TEST_F(RewardedVideoButtonTest, AnEarlyCloseOrNoVideoPaysNothing) {
    ads->SetCloseEarly(true);
    button->ShowAdConsensus();
    offers.watch->Click();
    FinishVideo();
    EXPECT_EQ(Money(), 0);

    ads->SetCloseEarly(false);
    for (bool offline : {false, true}) {
        // Nothing else in the loop hides these notices, so the one raised by the first pass would
        // still be up in the second and spoil its check.
        offers.facade->noInternetPanel->SetActive(false);
        offers.facade->noVideosAvailablePanel->SetActive(false);
        network->SetForcedOffline(offline);
        // No video can be had in either pass, and the connection alone decides which notice
        // appears: offline gives the internet one, online the missing-video one.
        ads->SetNoFill(true);
        button->ShowAdConsensus();
        offers.watch->Click();
        EXPECT_EQ(offers.NoInternetShown(), offline);
        EXPECT_EQ(offers.NoVideosShown(), !offline);
        FinishVideo();
        EXPECT_EQ(Money(), 0);
    }
}

TEST_F(RewardedVideoButtonTest, ADestroyedButtonLeavesNoListenerBehind) {
    button->ShowAdConsensus();
    // The offer is still open here, so the listener has to go with the component; otherwise the
    // next click would call into a destroyed button.
    engine.Destroy(*button);
    EXPECT_EQ(offers.watch->onClick.listenerCount(), 0u);
    offers.watch->Click();
    EXPECT_FALSE(ads->VideoPlaying());
}

}  // namespace
}  // namespace citydrive::testing
