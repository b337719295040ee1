// The hub's rewarded-video offers on a checkpoint race: double reward, more time, the flat 1000, the
// panels when no video can play, and the rule that one offer pays at most once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time.h"
#include "missions/mission_test_world.h"
#include "offer_panel.h"
#include "platform/default_network.h"
#include "platform/preference_store.h"
#include "platform/simulated_ads_package.h"
#include "state/helper.h"

namespace citydrive::testing {
namespace {

// Plays rewarded-video offers from opening to payout and checks money, time scale, panels and
// banner along the way. ShowAdConsensus records the offer's key and opens the panel, the watch
// button asks the hub for a video, and the ads package reports back through a callback that leads
// to the payout. RewardedOffersTest runs this with a simulated package in a full mission world.
// LateCompletionTest uses ScriptedAds, which keeps the callbacks so that a test can call them
// late, twice or after the scene has gone.
constexpr int kLevel750 = 1;  // the world's second level: 20 s, reward 750

class RewardedOffersTest : public ::testing::Test {
  protected:
    // The ads and network services are set before Build and Begin, so the components find them
    // when they start. The package gets the same network object as the engine, so forcing it
    // offline reaches both. Two-second videos keep the tests short.
    RewardedOffersTest() {
        world.engine.services().SetAds(ads);
        world.engine.services().SetNetwork(network);
        ads->SetNetwork(network.get());
        ads->Initialize();
        ads->SetVideoDuration(2.0f);
        offers = OfferPanel::Build(world.scene, world.hub);
        world.Begin();
    }

    /// Offers level `level` from the car and starts it; returns once its timer runs.
    void StartLevel(int level) {
        world.Drive(world.car);
        world.MovePlayerInto(*world.starters[static_cast<size_t>(level)]);
        ASSERT_TRUE(world.startButton->Click());
        // Five seconds at 60 frames a second, to get past what comes before the timer starts. The
        // ASSERT after it leaves just this helper, not the test that called it.
        world.Frames(5 * 60);
        ASSERT_TRUE(world.manager->counting);
    }

    /// Watches the offer's video to its end (in real time: the finished screen stops the game's time) and
    /// stops in the frame its completion arrives.
    void WatchVideo() {
        ASSERT_TRUE(offers.watch->Click());
        ASSERT_TRUE(ads->VideoPlaying());
        const int32_t before = Money();
        const bool wasOpen = offers.PanelShown();
        // With a two-second video this allows 130 frames: 120 for the video and 10 for the report
        // to arrive.
        for (int i = 0; i < static_cast<int>(ads->VideoDuration() * 60) + 10; ++i) {
            world.Frames(1);
            // More time pays no money, so its completion shows in the panel closing; the cash
            // offers also change the money. Stopping in that very frame lets callers read values
            // before the game moves on.
            if (!ads->VideoPlaying() && (Money() != before || offers.PanelShown() != wasOpen)) break;
        }
        ASSERT_FALSE(ads->VideoPlaying());
    }

    int32_t Money() const { return SaveManager::Instance->state.money; }

    MissionWorld world;
    std::shared_ptr<SimulatedAdsPackage> ads = std::make_shared<SimulatedAdsPackage>("");
    std::shared_ptr<DefaultNetwork> network = std::make_shared<DefaultNetwork>();
    OfferPanel offers;
};

TEST_F(RewardedOffersTest, StartingTheSceneShowsTheTopBannerAndHidesBothPanels) {
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_EQ(ads->BannerPlace(), BannerPosition::Top);
    EXPECT_FALSE(offers.NoInternetShown());
    EXPECT_FALSE(offers.NoVideosShown());
    EXPECT_FALSE(offers.PanelShown());
    EXPECT_EQ(AdManager::GetInstance(), offers.facade);
}

TEST_F(RewardedOffersTest, DoubleRewardOfA750LevelShows1500AndPaysItOnce) {
    StartLevel(kLevel750);
    world.manager->FinishLevel();
    // The finished screen stops game time, so the video has to run on real time; the payout later
    // sets the scale back to 1.
    ASSERT_EQ(Time::timeScale(), 0.0f);

    world.hub->ShowAdConsensus("doubleReward");
    EXPECT_EQ(world.hub->currentAdsChoosen, "doubleReward");
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_TRUE(offers.PanelShown());
    EXPECT_TRUE(offers.cashWindow->activeSelf());
    EXPECT_EQ(offers.amount->text, "1500 $");

    WatchVideo();
    // The total is 2 x 750 = 1500, not 2250: the doubled sum takes the place of the plain reward
    // instead of being added to it.
    EXPECT_EQ(Money(), 1500);
    // Reads the stored save rather than the live state, so a payout that was never written out
    // would fail here.
    EXPECT_EQ(Helper<SaveState>::Deserialize(world.engine.services().preferences().GetString("save"))->money,
              1500);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(offers.PanelShown());
    EXPECT_TRUE(ads->BannerVisible());
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_EQ(SaveManager::Instance->GetCheckpointLevel(kLevel750), 1);

    world.hub->VideoCompleteCash(true);  // the package reporting the same showing again
    world.Frames(10);
    EXPECT_EQ(Money(), 1500);
}

TEST_F(RewardedOffersTest, MoreTimeAfterATimeOutResumesWithSixtySecondsAndBeepsAgainFromTen) {
    StartLevel(kLevel750);
    // One second more than the level's 20, so the timer has run out and has beeped once for each
    // of the last ten seconds.
    world.Frames(21 * 60);
    ASSERT_FALSE(world.manager->counting);
    ASSERT_EQ(world.ShownScreen(), 4) << "the failed screen";
    ASSERT_EQ(world.PlayCount(world.beep), 10);

    world.hub->ShowAdConsensus("moreTime");
    EXPECT_EQ(offers.amount->text, "+ 60 seconds");
    WatchVideo();
    // Holds because WatchVideo stops in the completion frame, before the new time starts to count
    // down.
    EXPECT_FLOAT_EQ(world.manager->currentLevelTime, 60.0f);
    EXPECT_TRUE(world.manager->counting);
    EXPECT_EQ(world.ShownScreen(), 2) << "the running screen";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(offers.PanelShown());

    // 60 - 49 leaves 11 s, just above the ten-second mark, so the count stays at 10. The next 12 s
    // pass the mark and run the level out, adding ten more beeps.
    world.Frames(49 * 60);  // 11 s left
    EXPECT_EQ(world.PlayCount(world.beep), 10);
    world.Frames(12 * 60);
    EXPECT_EQ(world.PlayCount(world.beep), 20);
    EXPECT_EQ(world.ShownScreen(), 4);
}

TEST_F(RewardedOffersTest, TheFlatRewardPays1000WhateverMissionIsSelected) {
    // With no mission offered yet, then with a level offered and running.
    for (bool withMission : {false, true}) {
        SCOPED_TRACE(withMission ? "a level running" : "no mission selected");
        // Taken anew in each pass, because the second one starts with the 1000 paid in the first.
        const int32_t before = Money();
        if (withMission) StartLevel(kLevel750);
        world.hub->ShowAdConsensus("1000Reward");
        EXPECT_EQ(offers.amount->text, "1000 $");
        WatchVideo();
        EXPECT_EQ(Money(), before + 1000);
        EXPECT_FALSE(offers.PanelShown());
        EXPECT_TRUE(ads->BannerVisible());
    }
    EXPECT_TRUE(world.manager->counting) << "the running level goes on";
}

TEST_F(RewardedOffersTest, WithoutAVideoOnePanelTellsWhyAndTheOfferStaysOpen) {
    struct Case {
        const char* name;
        bool offline;
        bool noFill;
        bool expectNoInternet;
    };
    const std::vector<Case> cases{
        {"online without fill", false, true, false},
        {"offline", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both panels are hidden before each case; otherwise the one opened by the first case
        // would still be showing in the second.
        offers.facade->noInternetPanel->SetActive(false);
        offers.facade->noVideosAvailablePanel->SetActive(false);
        network->SetForcedOffline(c.offline);
        ads->SetNoFill(c.noFill);
        world.hub->ShowAdConsensus("1000Reward");
        ASSERT_TRUE(offers.watch->Click());
        EXPECT_FALSE(ads->VideoPlaying());
        // The panels are read after three seconds of frames rather than right after the click,
        // which leaves time for the network's answer.
        world.Frames(3 * 60);
        EXPECT_EQ(offers.NoInternetShown(), c.expectNoInternet);
        EXPECT_EQ(offers.NoVideosShown(), !c.expectNoInternet);
        EXPECT_TRUE(offers.PanelShown());
        EXPECT_EQ(Money(), 0);
    }
}

// Finishing the level pays nothing by itself while the offer is open, so after the early close the
// money is still 0 and time still stands. The offer stays usable, and the second video pays the
// full 1500 once.
TEST_F(RewardedOffersTest, AVideoClosedEarlyPaysNothingAndLeavesTheOfferOpen) {
    StartLevel(kLevel750);
    world.manager->FinishLevel();
    world.hub->ShowAdConsensus("doubleReward");
    ads->SetCloseEarly(true);
    ASSERT_TRUE(offers.watch->Click());
    world.Frames(5);
    EXPECT_FALSE(ads->VideoPlaying());
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(offers.PanelShown());
    EXPECT_FALSE(ads->BannerVisible());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    ads->SetCloseEarly(false);  // a second try in the same offer is watched through
    WatchVideo();
    EXPECT_EQ(Money(), 1500);
    EXPECT_FALSE(offers.PanelShown());
}

TEST_F(RewardedOffersTest, CancelClosesTheOfferAndAnUnknownKeyShowsNothing) {
    world.hub->ShowAdConsensus("1000Reward");
    ASSERT_TRUE(offers.cancel->Click());
    EXPECT_FALSE(offers.PanelShown());

    // An unknown key is still recorded and still hides the banner; just the panel stays closed.
    world.hub->ShowAdConsensus("bonus");
    EXPECT_EQ(world.hub->currentAdsChoosen, "bonus");
    EXPECT_FALSE(offers.PanelShown());
    EXPECT_FALSE(ads->BannerVisible());
    world.hub->GetAdReward();  // pays nothing, still closes the panel
    EXPECT_EQ(Money(), 0);
}

/// A package whose callbacks the test calls when and as often as it likes: a late, repeated or stray
/// report of a showing.
class ScriptedAds : public AdsPackage {
  public:
    void Initialize() override {}
    bool IsInitialized() const override { return true; }
    void SetUserConsent(bool) override {}
    bool IsUserConsentSet() const override { return true; }
    bool GetUserConsent() const override { return false; }
    void ShowBanner(BannerPosition, BannerType) override { banner = true; }
    void HideBanner() override { banner = false; }
    bool BannerVisible() const override { return banner; }
    void ShowInterstitial(std::function<void()>) override {}
    bool IsRewardedVideoAvailable() const override { return true; }
    // Plays nothing and keeps the callback. Its index is the order of the showings, so shown[0] is
    // the first video asked for, and a test may call it as often as it needs.
    void ShowRewardedVideo(std::function<void(bool)> completed) override {
        shown.push_back(std::move(completed));
    }

    bool banner = false;
    std::vector<std::function<void(bool)>> shown;
};

class LateCompletionTest : public ::testing::Test {
  protected:
    LateCompletionTest() {
        engine.services().SetAds(ads);
        // Created outside BuildGameScene, since the last test swaps the game scene twice and still
        // reads the money through SaveManager::Instance afterwards.
        engine.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
        BuildGameScene(engine.activeScene());
        engine.Step(kFrame);
    }
    // Points hub and offers at the newest scene, so after a rebuild the old ones can no longer be
    // reached through the fixture.
    void BuildGameScene(Scene& scene) {
        hub = &scene.CreateObject("Missions").AddComponent<AllMissionsManager>();
        offers = OfferPanel::Build(scene, hub);
    }
    int32_t Money() const { return SaveManager::Instance->state.money; }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    AllMissionsManager* hub = nullptr;
    OfferPanel offers;
};

TEST_F(LateCompletionTest, ASecondReportOfTheSameShowingPaysNothing) {
    hub->ShowAdConsensus("1000Reward");
    offers.watch->Click();
    ASSERT_EQ(ads->shown.size(), 1u);
    ads->shown[0](true);
    EXPECT_EQ(Money(), 1000);
    ads->shown[0](true);
    EXPECT_EQ(Money(), 1000);
}

// Both offers use the same key, so comparing keys would not tell them apart: the hub has to know
// which opening a report belongs to. The first showing's report must neither pay nor close the new
// panel.
TEST_F(LateCompletionTest, AReportArrivingAfterTheOfferWasReplacedPaysNothing) {
    hub->ShowAdConsensus("1000Reward");
    offers.watch->Click();
    offers.cancel->Click();              // the player gives up while the video is out
    hub->ShowAdConsensus("1000Reward");  // and opens the offer again later
    ads->shown[0](true);                 // the first showing reports late
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(offers.PanelShown());

    offers.watch->Click();
    // A report of false leaves the offer unpaid and open, so the later true for the same showing
    // still pays, once.
    ads->shown[1](false);  // closed early
    ads->shown[1](true);   // a confused package changes its mind
    EXPECT_EQ(Money(), 1000);
}

// The limit is one payout for each offer, not for each showing: two completed videos give 1000,
// not 2000.
TEST_F(LateCompletionTest, TwoVideosInOneOfferPayOnce) {
    hub->ShowAdConsensus("1000Reward");
    offers.watch->Click();
    offers.watch->Click();  // a second press while the first video is out
    ASSERT_EQ(ads->shown.size(), 2u);
    ads->shown[0](true);
    ads->shown[1](true);
    EXPECT_EQ(Money(), 1000);
}

TEST_F(LateCompletionTest, AReportAfterTheSceneHasGoneTouchesNothing) {
    hub->ShowAdConsensus("1000Reward");
    offers.watch->Click();
    // Two scene changes: the old hub's memory is released.
    for (int i = 0; i < 2; ++i) {
        auto next = std::make_unique<Scene>(engine, "Game");
        BuildGameScene(*next);
        engine.ChangeScene(std::move(next));
        engine.Step(kFrame);
    }
    // The package outlives the scenes and still holds the callback made for the first hub. The
    // callback has to find out that this hub is gone before using it, and must not pay through the
    // new one.
    ads->shown[0](true);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(engine.log().Contains("nothing is paid"));
}

}  // namespace
}  // namespace citydrive::testing
