// The rewarded-video offers over a mission's ending in the shipped City: the offer covers what lies behind
// it, and whatever is pressed behind it, a level's reward is paid once and more time goes only to a failed
// level; the flat reward taken over an ending leaves its world standing still.
#include <gtest/gtest.h>

#include <string>

#include "app/ui_elements.h"
#include "app/ui_pointer.h"
#include "engine/time.h"
#include "missions/mission_level.h"
#include "scenes/city_play.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

class CityVideoOffers : public CityPlay {
  protected:
    MissionManager& Race() { return Manager("checkpoint"); }
    int32_t Money() { return SaveManager::Instance->state.money; }

    /// Checkpoint level 1 in car1, on its running screen.
    void StartRace() {
        Drive("car1");
        StandAt("checkpointStarter1");
        ASSERT_TRUE(ScreenShown(Race(), MissionScreen::Offer));
        ASSERT_TRUE(Click("checkpointStartButton"));
        ASSERT_TRUE(StepUntil([&] { return Race().counting; }, 6.0f));
    }
    void FinishRace() {
        MissionLevel* level = Race().SelectedLevel();
        ASSERT_NE(level, nullptr);
        for (GameObject* goal : level->checkpoints) StandAt(goal->transform().position());
        ASSERT_TRUE(ScreenShown(Race(), MissionScreen::Finished));
    }
    void FailRace() {
        StepSeconds(Race().currentLevelTime + 1.0f, 0.1f);
        ASSERT_TRUE(ScreenShown(Race(), MissionScreen::Failed));
    }
    /// Watches the open offer's video to its end.
    void WatchVideo() {
        ASSERT_TRUE(Shown("adConsensusPanel"));
        ASSERT_TRUE(Click("adWatchButton"));
        ASSERT_TRUE(StepUntil([&] { return !Shown("adConsensusPanel"); }, 60.0f));
    }
    /// The control a tap at the left edge of `id`'s button (inside it) reaches, or null.
    GameObject* TapAtLeftEdgeOf(const std::string& id) {
        const std::vector<UiElement> elements = CollectUiElements(engine);
        for (const UiElement& e : elements)
            if (e.object == &Object(id))
                return FindPressTarget(elements, {e.area.x + 4.0f, e.area.center().y}).object;
        ADD_FAILURE() << id << " is not on the screen";
        return nullptr;
    }
};

TEST_F(CityVideoOffers, TheOfferCoversTheEndingScreensButtonsAndTheHud) {
    StartRace();
    FinishRace();
    ASSERT_EQ(TapAtLeftEdgeOf("checkpointRewardButton"), &Object("checkpointRewardButton"));
    ASSERT_TRUE(Click("checkpointDoubleRewardButton"));
    for (const char* behind : {"checkpointRewardButton", "checkpointDoubleRewardButton", "giftButton"}) {
        SCOPED_TRACE(behind);
        EXPECT_EQ(TapAtLeftEdgeOf(behind), nullptr);
    }
    EXPECT_EQ(TapAtLeftEdgeOf("adWatchButton"), &Object("adWatchButton"));
}

// What a press behind the open offer does (the button's own wiring), then the video watched to the end.
struct BehindTheOffer {
    const char* name;
    bool failed;         ///< the level timed out (more time offered) rather than finished (double reward)
    const char* offer;   ///< the ending screen's video button
    const char* behind;  ///< the ending screen's other button, pressed while the offer is open
};

class VideoOverAnEnding : public CityVideoOffers, public ::testing::WithParamInterface<BehindTheOffer> {};

TEST_P(VideoOverAnEnding, PaysOnceAndGivesNoTimeToALevelThatHasEnded) {
    const BehindTheOffer& c = GetParam();
    const int32_t money = Money(), reward = Race().CurrentReward();
    StartRace();
    if (c.failed) {
        FailRace();
    } else {
        FinishRace();
    }
    ASSERT_TRUE(Click(c.offer));
    ASSERT_TRUE(Click(c.behind));
    ASSERT_FALSE(Hub().inMission);
    WatchVideo();
    StepSeconds(200.0f, 0.1f);

    EXPECT_EQ(Money(), c.failed ? money : money + reward);
    EXPECT_FALSE(Hub().inMission);
    EXPECT_FALSE(Race().counting);
    for (int32_t screen : {MissionScreen::Running, MissionScreen::Finished, MissionScreen::Failed})
        EXPECT_FALSE(ScreenShown(Race(), screen)) << "screen " << screen;
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, VideoOverAnEnding,
    ::testing::Values(
        BehindTheOffer{"DoubleThenTake", false, "checkpointDoubleRewardButton", "checkpointRewardButton"},
        BehindTheOffer{"MoreTimeThenQuit", true, "checkpointMoreTimeButton", "checkpointFailedQuitButton"}),
    [](const ::testing::TestParamInfo<BehindTheOffer>& p) { return std::string(p.param.name); });

TEST_F(CityVideoOffers, TheFlatRewardOverAFinishedScreenLeavesTimeStoppedAndTheRewardWaiting) {
    StartRace();
    FinishRace();
    const int32_t money = Money(), reward = Race().CurrentReward();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(Click("freeMoneyButton"));
    WatchVideo();
    EXPECT_EQ(Money(), money + 1000);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(ScreenShown(Race(), MissionScreen::Finished));

    ASSERT_TRUE(Click("checkpointRewardButton"));
    EXPECT_EQ(Money(), money + 1000 + reward);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace citydrive::testing
