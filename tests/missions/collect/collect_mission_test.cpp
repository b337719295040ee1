// Coin collection played through on foot in a scene built from scene files: the offer, coins taken only in
// their order with only the current one in the world, the goal line, a level recorded only when its reward
// is taken, more time keeping the coins, and a retry starting again at the first coin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/collect/collect_mission.h"
#include "missions/collect/collect_mission_manager.h"
#include "missions/kind_scene.h"

namespace citydrive {
namespace {

class CoinRun : public testing::KindScene {
  protected:
    void SetUp() override {
        Load({"coin_collect.json"});
        ASSERT_NE(CollectMissionManager::Instance, nullptr);
        ASSERT_EQ(hub().drivingCarType, "none");
    }

    CollectMissionManager& manager() { return *CollectMissionManager::Instance; }
    /// Which coins are in the world, as "0100" for coin 1 alone.
    std::string CoinsShown() {
        std::string shown;
        for (const char* coin : {"coin0", "coin1", "coin2", "coin3"}) shown += Shown(coin) ? "1" : "0";
        return shown;
    }
    int Recorded() { return (*record().collectMissionsList)[0]; }
    void StartOnFoot() {
        StopIn("starter0");
        ASSERT_TRUE(Shown("offer"));
        ASSERT_TRUE(Click("startButton"));
        ASSERT_GE(SecondsUntil([&] { return Shown("running"); }, 5.0f), 3.9f);
    }
};

TEST_F(CoinRun, OnFootTheCoinsCountInOrderAndOnlyTheRewardRecordsTheLevel) {
    StopIn("starter0");
    EXPECT_TRUE(Shown("offer"));
    EXPECT_EQ(TextOf("offerTitle"), "Collect Mission 1");
    EXPECT_EQ(TextOf("offerDescription"), "Collect all the coins before time runs out!");
    EXPECT_EQ(TextOf("offerReward"), "Reward: $ 700");
    EXPECT_EQ(hub().missionTypeSelected, "collect");
    EXPECT_EQ(hub().MissionUsedVehicle, &Object("player"));
    ASSERT_TRUE(Click("startButton"));
    EXPECT_TRUE(Shown("countdown"));
    EXPECT_EQ(Object("player").transform().position(), Object("start0").transform().position());
    ASSERT_GE(SecondsUntil([&] { return Shown("running"); }, 5.0f), 3.9f);

    EXPECT_EQ(TextOf("goal"), "0 / 4");
    EXPECT_EQ(CoinsShown(), "1000");
    StopIn("coin2");  // a later coin is not in the world yet
    EXPECT_EQ(TextOf("goal"), "0 / 4");
    const std::vector<std::string> expected = {"0100", "0010", "0001"};
    for (int c = 0; c < 3; ++c) {
        StopIn("coin" + std::to_string(c));
        EXPECT_EQ(TextOf("goal"), std::to_string(c + 1) + " / 4");
        EXPECT_EQ(CoinsShown(), expected[static_cast<size_t>(c)]);
        EXPECT_EQ(Played("checkpoint"), c + 1);
    }
    StopIn("coin3");
    EXPECT_EQ(TextOf("goal"), "4 / 4");
    EXPECT_EQ(CoinsShown(), "0000");
    EXPECT_TRUE(Shown("finished"));
    EXPECT_FALSE(Shown("arrow"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Recorded(), 0);  // finished, not yet paid

    ASSERT_TRUE(Click("rewardButton"));
    EXPECT_EQ(Recorded(), 1);
    EXPECT_EQ(record().money, 700);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown("starter0"));
}

TEST_F(CoinRun, ALevelLeftUnpaidIsOfferedAgain) {
    StartOnFoot();
    for (int c = 0; c < 4; ++c) StopIn("coin" + std::to_string(c));
    ASSERT_TRUE(Shown("finished"));
    hub().QuitMissionButton();
    EXPECT_EQ(Recorded(), 0);
    EXPECT_EQ(record().money, 0);
    EXPECT_TRUE(Shown("starter0"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(CoinRun, LeavingTheStarterClosesTheOfferHalfASecondLater) {
    StopIn("starter0");
    AllMissionsManager::CurrentPlayer()->transform().SetPosition({-500.0f, 0.0f, -500.0f});
    const float closedAfter = SecondsUntil([&] { return !Shown("offer"); }, 1.0f);
    // The volume sees the player leave at the next physics step (0.02 s), then the offer stays 0.5 s.
    EXPECT_NEAR(closedAfter, 0.5f + 0.02f, 0.03f);
    EXPECT_FALSE(Shown("starter0") && manager().isCanceling);
}

TEST_F(CoinRun, MoreTimeKeepsTheCoinsAndARetryStartsAtTheFirstCoin) {
    StartOnFoot();
    StopIn("coin0");
    StopIn("coin1");
    ASSERT_EQ(TextOf("goal"), "2 / 4");
    ASSERT_GE(SecondsUntil([&] { return Shown("failed"); }, 25.0f, 0.25f), 0.0f);
    EXPECT_EQ(TextOf("timer"), "00:00:00");

    hub().GetMoreTime();
    EXPECT_TRUE(Shown("running"));
    EXPECT_EQ(manager().currentLevelTime, 60.0f);
    Frames(1);
    EXPECT_EQ(TextOf("goal"), "2 / 4");
    EXPECT_EQ(CoinsShown(), "0010");

    ASSERT_GE(SecondsUntil([&] { return Shown("failed"); }, 65.0f, 0.25f), 0.0f);
    ASSERT_TRUE(Click("retryButton"));
    EXPECT_TRUE(Shown("countdown"));
    EXPECT_EQ(Object("player").transform().position(), Object("start0").transform().position());
    Frames(1);
    EXPECT_EQ(TextOf("goal"), "0 / 4");
    EXPECT_EQ(CoinsShown(), "1000");
    ASSERT_GE(SecondsUntil([&] { return Shown("running"); }, 5.0f), 0.0f);
    // The first coin counts anew, then the rest in order.
    for (int c = 0; c < 4; ++c) StopIn("coin" + std::to_string(c));
    EXPECT_TRUE(Shown("finished"));
    EXPECT_EQ(Played("checkpoint"), 6);
}

}  // namespace
}  // namespace citydrive
