// Dialogs and covering screens in the shipped City: the game's time stands still under every one of them and
// runs on as it was found when they close; a rewarded video's end never starts the time under something else
// that stops it; the back key closes the top panel first; and no call comes while play stands still.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/time.h"
#include "frontend/modal_panel.h"
#include "frontend/pause_menu.h"
#include "missions/mission_level.h"
#include "missions/police/police_missions_manager.h"
#include "missions/taxi/taxi_mission_manager.h"
#include "platform/default_network.h"
#include "platform/simulated_ads_package.h"
#include "scenes/city_play.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

// Plays the shipped City with simulated ads and a network that can be forced offline, and watches
// what its panels do to the game's time. A typical test starts a checkpoint level, notes
// currentLevelTime, opens a panel and lets time pass: the clock must not move under the panel and
// must fall again once it is closed. Time::timeScale is checked beside it, 0 while held and 1
// while running. The parameterised suites derive from this fixture and get their cases as
// functions taking a CityDialogs&, which is why its helpers and Click are public.
class CityDialogs : public CityPlay {
  public:
    using SceneFixture::Click;

    void SetUp() override {
        // Both services go in before CityPlay::SetUp, so nothing that runs there can come ahead of
        // them.
        engine.services().SetAds(ads);
        engine.services().SetNetwork(network);
        // The package and the game look at the same network object, so one SetForcedOffline(true)
        // is seen by both. The package gets a plain pointer; the shared_ptr member holds the
        // object during the test.
        ads->SetNetwork(network.get());
        // Short enough to end well within the ten seconds the tests wait for a video.
        ads->SetVideoDuration(3.0f);
        CityPlay::SetUp();
    }

    MissionManager& Race() { return Manager("checkpoint"); }
    int32_t Money() { return SaveManager::Instance->state.money; }
    PauseMenu& Pause() { return *Object("pauseMenu").GetComponent<PauseMenu>(); }

    /// A key pressed as a player does: down for a frame, up in the next.
    void Press(Key key) {
        // The release needs a frame of its own. Without it a second Press straight after would
        // find the key still down and would not be a new press.
        engine.input().SetKey(key, true);
        engine.Step(kFrame);
        engine.input().SetKey(key, false);
        engine.Step(kFrame);
    }
    /// Checkpoint level 1 in car1, on its running screen.
    void StartRace() {
        Drive("car1");
        StandAt("checkpointStarter1");
        // A failed ASSERT in a helper returns from the helper only; the calling test goes on and
        // fails at its own checks. The same holds for FinishRace and FailRace.
        ASSERT_TRUE(Click("checkpointStartButton"));
        ASSERT_TRUE(StepUntil([&] { return Race().counting; }, 6.0f));
    }
    void FinishRace() {
        MissionLevel* level = Race().SelectedLevel();
        ASSERT_NE(level, nullptr);
        // Visits the level's checkpoints in their stored order; the finished screen is expected
        // after the last one.
        for (GameObject* goal : level->checkpoints) StandAt(goal->transform().position());
        ASSERT_TRUE(ScreenShown(Race(), MissionScreen::Finished));
    }
    void FailRace() {
        // One second more than the clock has left, so the level times out however much was used
        // before.
        StepSeconds(Race().currentLevelTime + 1.0f, 0.1f);
        ASSERT_TRUE(ScreenShown(Race(), MissionScreen::Failed));
    }

    // Shared with the engine's services, so a test can change the ads or the network while the
    // City runs.
    std::shared_ptr<SimulatedAdsPackage> ads = std::make_shared<SimulatedAdsPackage>("");
    std::shared_ptr<DefaultNetwork> network = std::make_shared<DefaultNetwork>();
};

// --- Rewarded videos
// ----------------------------------------------------------------------------------------

TEST_F(CityDialogs, TheLevelClockStandsStillWhileTheFlatRewardIsOfferedAndItsVideoPlays) {
    StartRace();
    // Compared for exact equality below: a clock that stands still is not touched, so even one
    // small step taken off it would show.
    const float left = Race().currentLevelTime;
    const int32_t money = Money();
    ASSERT_TRUE(Click("freeMoneyButton"));
    StepSeconds(2.0f);
    EXPECT_EQ(Race().currentLevelTime, left) << "the level ran on under the video offer";
    ASSERT_TRUE(Click("adWatchButton"));
    ASSERT_TRUE(ads->VideoPlaying());
    // The video reaches its end while the game's time stands, so its seconds must not be scaled by
    // timeScale; otherwise this wait would run out.
    ASSERT_TRUE(StepUntil([&] { return !ads->VideoPlaying(); }, 10.0f));
    EXPECT_EQ(Race().currentLevelTime, left) << "the level ran on under the video";
    EXPECT_EQ(Money(), money + 1000);
    EXPECT_FALSE(Shown("adConsensusPanel"));
    // The offer is gone, and the level must go on by itself with no further click.
    StepSeconds(1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_LT(Race().currentLevelTime, left) << "the level runs again once the video has paid";
}

/// An ending's video, watched while the pause comes over it.
struct VideoUnderAPause {
    const char* name;
    bool failed;        ///< more time for a level that timed out, else the double reward of a finished one
    const char* offer;  ///< the ending screen's video button
};

class VideoEndsUnderThePause : public CityDialogs, public ::testing::WithParamInterface<VideoUnderAPause> {};

TEST_P(VideoEndsUnderThePause, TheGameStaysPausedAndRunsAsTheVideoLeftItOnResuming) {
    const VideoUnderAPause& c = GetParam();
    StartRace();
    // Both are read before the ending. The finished case then expects money + 2 * reward as the
    // whole payment: with a reward of 500 that is 1000 more than at the start, the ordinary reward
    // included.
    const int32_t money = Money(), reward = Race().CurrentReward();
    if (c.failed) {
        FailRace();
    } else {
        FinishRace();
    }
    ASSERT_TRUE(Click(c.offer));
    ASSERT_TRUE(Click("adWatchButton"));
    ASSERT_TRUE(ads->VideoPlaying());
    // Calls the menu directly, so the pause comes up whatever the key handling would do with a
    // press during a video.
    Pause().PauseGame();  // the back key reaching the game under the video, as a phone's may
    ASSERT_TRUE(StepUntil([&] { return !ads->VideoPlaying(); }, 10.0f));
    // Goes on past the video's end, so a restart of the time that came a little late would be
    // caught too.
    StepSeconds(3.0f);
    EXPECT_TRUE(Shown("pauseScreen"));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the video's end started the game under the pause screen";
    EXPECT_EQ(Money(), money + (c.failed ? 0 : 2 * reward)) << "the video pays under the pause all the same";
    if (c.failed) {
        // The video sets the timer to 60 seconds. Still finding 60 after the steps above means
        // none of them was counted.
        EXPECT_FLOAT_EQ(Race().currentLevelTime, 60.0f) << "the level timer ran under the pause";
    }

    Pause().UnpauseGame();
    StepSeconds(1.0f);
    // The pause opened over a video that already held the time. Putting back the scale found at
    // that moment would leave 0 and a frozen game; the end of the video has to count although it
    // came during the pause.
    EXPECT_EQ(Time::timeScale(), 1.0f) << "resuming runs the game as the video left it";
    if (c.failed) {
        EXPECT_LT(Race().currentLevelTime, 60.0f);
    } else {
        // With the reward paid the finished level is over, so the player is back in the open city.
        EXPECT_FALSE(Hub().inMission);
    }
}

// The name field becomes the end of the test's name, so it has to be unique in the suite and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    ShippedCity, VideoEndsUnderThePause,
    ::testing::Values(VideoUnderAPause{"MoreTime", true, "checkpointMoreTimeButton"},
                      VideoUnderAPause{"DoubleReward", false, "checkpointDoubleRewardButton"}),
    [](const ::testing::TestParamInfo<VideoUnderAPause>& p) { return std::string(p.param.name); });

// --- Dialogs stop the time
// ----------------------------------------------------------------------------------

/// A dialog of the City and how a player opens it.
struct OpenDialog {
    const char* name;
    const char* id;
    // An ASSERT inside one of these functions leaves that function only, which is why the test
    // checks for the panel itself after calling it.
    std::function<void(CityDialogs&)> open;
};

class EveryDialog : public CityDialogs, public ::testing::WithParamInterface<OpenDialog> {};

TEST_P(EveryDialog, HoldsTheTimeWhileUpAndGivesItBackAsItWas) {
    const OpenDialog& c = GetParam();
    StartRace();
    c.open(*this);
    ASSERT_TRUE(Shown(c.id));
    // Read after the dialog is up, because getting there may take frames in which the level still
    // runs.
    const float left = Race().currentLevelTime;
    StepSeconds(2.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Race().currentLevelTime, left) << "the level ran on under " << c.id;
    // Some cases have two panels up at this point, such as Settings over the pause. The top one
    // must be the one opened last.
    const ModalPanel* top = ModalPanel::Top(engine);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(&top->gameObject(), &Object(c.id)) << "the dialog opened last is the top one";
    // Closed the way a player closes it: the back key until the game runs again.
    for (int i = 0; i < 4 && Time::timeScale() == 0.0f; ++i) Press(Key::Escape);
    // Cases differ in how many presses they need: Gifts takes one, Settings takes two because the
    // pause lies under it. The limit of four keeps a dialog that ignores the key from looping
    // without end; the checks here then fail instead.
    EXPECT_FALSE(Shown(c.id));
    EXPECT_FALSE(Shown("pauseScreen"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(1.0f);
    EXPECT_LT(Race().currentLevelTime, left) << "the level runs again";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, EveryDialog,
    ::testing::Values(OpenDialog{"Gifts", "giftPanel",
                                 [](CityDialogs& city) { ASSERT_TRUE(city.Click("giftButton")); }},
                      OpenDialog{"VideoOffer", "adConsensusPanel",
                                 [](CityDialogs& city) { ASSERT_TRUE(city.Click("freeMoneyButton")); }},
                      OpenDialog{"NoInternet", "noInternetPanel",
                                 [](CityDialogs& city) {
                                     // Offline before the gift is pressed, so the press brings up
                                     // the notice, with the gifts panel staying under it.
                                     city.network->SetForcedOffline(true);
                                     ASSERT_TRUE(city.Click("giftButton"));
                                     ASSERT_TRUE(city.Click("giftYoutubeButton"));
                                 }},
                      OpenDialog{"Pause", "pauseScreen", [](CityDialogs& city) { city.Press(Key::Escape); }},
                      OpenDialog{"Settings", "settingsPanel",
                                 [](CityDialogs& city) {
                                     // The settings button is on the pause screen, so the pause
                                     // has to be opened first.
                                     city.Press(Key::Escape);
                                     ASSERT_TRUE(city.Click("settingsButton"));
                                 }},
                      OpenDialog{"QuitQuestion", "exitMenu",
                                 [](CityDialogs& city) {
                                     city.Press(Key::Escape);
                                     ASSERT_TRUE(city.Click("exitGameButton"));
                                 }}),
    [](const ::testing::TestParamInfo<OpenDialog>& p) { return std::string(p.param.name); });

TEST_F(CityDialogs, UnderTheGiftsPanelTheGamesTimeStandsButAGiftPaysTwoSecondsAfterItsPress) {
    ASSERT_TRUE(Click("giftButton"));
    const int32_t money = Money();
    ASSERT_TRUE(Click("giftYoutubeButton"));
    // 1.9 and then 0.2 seconds put the two checks on either side of the two second mark.
    StepSeconds(1.9f);
    EXPECT_EQ(Money(), money);
    StepSeconds(0.2f);
    EXPECT_EQ(Money(), money + 5000) << "the gift waited for its panel to close";
    EXPECT_TRUE(Shown("giftPanel"));
    EXPECT_TRUE(Shown("giftYoutubeClaimed"));
    // The time stood still through the whole wait, so the gift's two seconds cannot have been
    // counted in game time. A countdown scaled by timeScale would not have moved.
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// --- The back key closes the top panel first ---------------------------------------------------------------

/// A panel over another, and how a player gets there.
struct PanelOverPanel {
    const char* name;
    const char* top;
    const char* under;
    std::function<void(CityDialogs&)> open;
};

class BackOverPanels : public CityDialogs, public ::testing::WithParamInterface<PanelOverPanel> {};

TEST_P(BackOverPanels, OnePressClosesTheTopPanelAndTheNextTheOneUnderIt) {
    const PanelOverPanel& c = GetParam();
    c.open(*this);
    // Both panels have to be up before the first press, or the checks that follow would say
    // nothing about their order.
    ASSERT_TRUE(Shown(c.top));
    ASSERT_TRUE(Shown(c.under));
    Press(Key::Escape);
    EXPECT_FALSE(Shown(c.top)) << "the back key left the top panel up";
    EXPECT_TRUE(Shown(c.under)) << "the back key closed the panel under the top one";
    // For a case whose lower panel is the pause, the pause is meant to be visible and the second
    // half is false, so the check passes. For one such as "giftPanel" the second half is true, and
    // a visible pause fails it.
    EXPECT_FALSE(Shown("pauseScreen") && std::string(c.under) != "pauseScreen") << "the press also paused";
    // The key was released in between, so this is a separate press, now meant for the panel that
    // has become the top one.
    Press(Key::Escape);
    EXPECT_FALSE(Shown(c.under));
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, BackOverPanels,
    ::testing::Values(PanelOverPanel{"NoInternetOverGifts", "noInternetPanel", "giftPanel",
                                     [](CityDialogs& city) {
                                         city.network->SetForcedOffline(true);
                                         ASSERT_TRUE(city.Click("giftButton"));
                                         ASSERT_TRUE(city.Click("giftYoutubeButton"));
                                     }},
                      PanelOverPanel{"NoVideosOverTheOffer", "noVideosAvailablePanel", "adConsensusPanel",
                                     [](CityDialogs& city) {
                                         // The network is up and only the ads have nothing to
                                         // show, which leads to the panel about videos. The next
                                         // case makes the same two clicks offline and gets the one
                                         // about the internet.
                                         city.ads->SetNoFill(true);
                                         ASSERT_TRUE(city.Click("freeMoneyButton"));
                                         ASSERT_TRUE(city.Click("adWatchButton"));
                                     }},
                      PanelOverPanel{"NoInternetOverTheOffer", "noInternetPanel", "adConsensusPanel",
                                     [](CityDialogs& city) {
                                         city.network->SetForcedOffline(true);
                                         ASSERT_TRUE(city.Click("freeMoneyButton"));
                                         ASSERT_TRUE(city.Click("adWatchButton"));
                                     }},
                      PanelOverPanel{"QuitQuestionOverThePause", "exitMenu", "pauseScreen",
                                     [](CityDialogs& city) {
                                         city.Press(Key::Escape);
                                         ASSERT_TRUE(city.Click("exitGameButton"));
                                     }},
                      PanelOverPanel{"SettingsOverThePause", "settingsPanel", "pauseScreen",
                                     [](CityDialogs& city) {
                                         city.Press(Key::Escape);
                                         ASSERT_TRUE(city.Click("settingsButton"));
                                     }}),
    [](const ::testing::TestParamInfo<PanelOverPanel>& p) { return std::string(p.param.name); });

TEST_F(CityDialogs, TheBackKeyOverThePauseResumesAndLeavesTheOfferUnderIt) {
    // On foot at the starter and with no level begun: only the offer is up.
    StandAt("checkpointStarter1");
    ASSERT_TRUE(Shown("checkpointOfferScreen"));
    ASSERT_TRUE(Click("pauseButton"));  // the HUD's Pause, with the offer up
    ASSERT_TRUE(Shown("pauseScreen"));
    // Two panels could take this press. The pause was opened last, so it takes it, and the offer
    // has to wait for the next one.
    Press(Key::Escape);
    EXPECT_FALSE(Shown("pauseScreen")) << "the back key put the offer away behind the pause";
    EXPECT_TRUE(Shown("checkpointOfferScreen"));
    // The offer is still on screen while the time runs, so it was the pause alone that held it.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Press(Key::Escape);
    EXPECT_FALSE(Shown("checkpointOfferScreen")) << "with nothing over it the back key puts the offer away";
    EXPECT_FALSE(Shown("pauseScreen"));
}

TEST_F(CityDialogs, EveryDialogOfTheCityAnswersTheBackKey) {
    // Shown alone over the running city, one press either closes a dialog or brings the pause over it (a
    // mission's ending and the wasted screen wait for their own buttons); it never does nothing.
    std::vector<ModalPanel*> dialogs = engine.activeScene().FindObjectsOfType<ModalPanel>(true);
    // The search includes inactive objects, since the panels are put away at the start. The lower
    // bound keeps the test from passing with an empty list and a loop that checks nothing.
    ASSERT_GE(dialogs.size(), 10u);
    for (ModalPanel* dialog : dialogs) {
        GameObject& panel = dialog->gameObject();
        SCOPED_TRACE(panel.id());
        // A panel under a switched-off parent stays hidden even when active itself, so the whole
        // chain above it is switched on. Those parents are left on for the dialogs that follow.
        for (Transform* t = panel.transform().parent(); t; t = t->parent()) t->gameObject().SetActive(true);
        if (dialog->gameObject().id() == "pauseScreen")
            Pause().PauseGame();  // the pause screen is up only with the pause
        else
            panel.SetActive(true);
        // Gives the panel a frame to come up before the top one is asked for.
        engine.Step(kFrame);
        ASSERT_EQ(ModalPanel::Top(engine), dialog);
        Press(Key::Escape);
        // Any change of the top panel counts as an answer, be it no panel at all or the pause
        // screen over this one.
        EXPECT_NE(ModalPanel::Top(engine), dialog) << "the back key did nothing over it";
        // Put away again, whatever it was: the next one starts over a running city.
        if (Shown("pauseScreen")) Pause().UnpauseGame();
        // Needed for the dialogs that the key does not close, where the press brought the pause
        // instead. The pause over them is lifted first.
        panel.SetActive(false);
        engine.Step(kFrame);
        // A panel left behind could take the next dialog's key press, so the loop stops here
        // rather than blame the wrong one.
        ASSERT_EQ(ModalPanel::Top(engine), nullptr);
    }
}

// --- Calls wait
// ---------------------------------------------------------------------------------------------

/// A call kind and the vehicle it comes in.
struct CallKind {
    const char* kind;
    const char* vehicle;
};

class CallsWait : public CityDialogs, public ::testing::WithParamInterface<CallKind> {
  protected:
    /// Sets the running wait before the next call of the kind.
    void CallDueIn(float seconds) {
        // Each manager class has its own orderWaitingTime, so the kind is told apart by cast and
        // the one that does not fit gives null. A kind that is neither of the two would leave its
        // wait unchanged, so adding one to the suite needs a cast here as well.
        MissionManager& m = Manager(GetParam().kind);
        if (auto* taxi = dynamic_cast<TaxiMissionManager*>(&m)) taxi->orderWaitingTime = seconds;
        if (auto* police = dynamic_cast<PoliceMissionsManager*>(&m)) police->orderWaitingTime = seconds;
    }
};

TEST_P(CallsWait, NoCallComesWhileTheGiftsPanelIsUp) {
    const CallKind& c = GetParam();
    MissionManager& m = Manager(c.kind);
    Drive(c.vehicle);
    // The button's id is made from the kind: "taxi" gives "taxiRequestButton". Its appearing shows
    // that the vehicle has been taken before the panel is opened.
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(c.kind) + "RequestButton"); }, 3.0f));
    ASSERT_TRUE(Click("giftButton"));
    // Set once the panel is up, so no part of the wait can run out before it. Five seconds are
    // then ten times what the call would need if its wait were counting.
    CallDueIn(0.5f);
    StepSeconds(5.0f);
    EXPECT_FALSE(ScreenShown(m, MissionScreen::Offer)) << "a call opened under the gifts panel";
    CallDueIn(0.0f);  // even one that was due already
    // A countdown that merely stands still would pass the first check. With the wait already at
    // zero no time has to pass, so this one fails unless opening the call is itself held back.
    StepSeconds(2.0f);
    EXPECT_FALSE(ScreenShown(m, MissionScreen::Offer)) << "a call opened under the gifts panel";
    Press(Key::Escape);
    ASSERT_FALSE(Shown("giftPanel"));
    // The wait is still at zero, so one second is ample once the panel is gone. It also shows that
    // the call was put off and not dropped.
    EXPECT_TRUE(StepUntil([&] { return ScreenShown(m, MissionScreen::Offer); }, 1.0f))
        << "the call comes once play runs again";
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, CallsWait,
                         ::testing::Values(CallKind{"taxi", "taxi1"}, CallKind{"police", "policeCar1"}),
                         [](const ::testing::TestParamInfo<CallKind>& p) {
                             return std::string(p.param.kind);
                         });

}  // namespace
}  // namespace citydrive::testing
