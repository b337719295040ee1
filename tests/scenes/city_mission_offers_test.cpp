// Mission offers in the shipped City: every kind's offer stays up for exactly its own close delay after the
// player leaves its starter (or turns its call down), comes back to stay when the player returns in time,
// no kind's closing ever shuts another kind's offer, and no call comes over a starter's offer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "missions/mission_kind.h"
#include "missions/mission_level.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

struct OfferCase {
    const char* kind;
    const char* vehicle;  ///< what the player drives, or "" on foot
    float closeDelay;     ///< seconds the offer stays after the player left
    int32_t screen =
        MissionScreen::Offer;  ///< the offer, or the vehicle-required screen in the wrong vehicle
};

class OfferClosing : public CityPlay, public ::testing::WithParamInterface<OfferCase> {
  protected:
    MissionManager& M() { return Manager(GetParam().kind); }
    bool OfferShown() { return ScreenShown(M(), GetParam().screen); }
    bool ByCall() { return M().kind().hidesStarters; }
    std::string Starter() { return std::string(GetParam().kind) + "Starter1"; }

    void Offer() {
        if (*GetParam().vehicle != '\0') Drive(GetParam().vehicle);
        if (ByCall()) {
            ASSERT_TRUE(CallOffers(GetParam().kind, 0));
        } else {
            StandAt(Starter());
        }
        ASSERT_TRUE(OfferShown());
        if (GetParam().screen == MissionScreen::Offer) {
            ASSERT_EQ(Hub().missionTypeSelected, GetParam().kind);
        }
    }
    /// The player leaves the starter (a call: turns it down); returns the frames the close has run so far
    /// (a starter's leaving is seen in a physics step, and that frame's step already counts it down).
    int Leave() {
        if (ByCall()) {
            EXPECT_TRUE(Click(std::string(GetParam().kind) + "RejectButton"));
            return 0;
        }
        // South of each first starter lies no other starter (east of the bus's lies the race's, whose offer
        // would take the screen).
        const Vec3 away = Object(Starter()).transform().position() + Vec3{0, 0, -30};
        for (int frame = 0; frame < 10 && !M().isCanceling; ++frame) StandAt(away, 1);
        EXPECT_TRUE(M().isCanceling) << "leaving the starter started no close";
        return 1;
    }
};

TEST_P(OfferClosing, StaysForItsOwnDelayAfterThePlayerLeft) {
    Offer();
    int frames = Leave();
    while (OfferShown() && frames < 600) {
        engine.Step(kFrame);
        ++frames;
    }
    const float shownFor = static_cast<float>(frames) * kFrame;
    EXPECT_NEAR(shownFor, GetParam().closeDelay, 1.5f * kFrame)
        << "the offer closed " << shownFor << " s after the player left";
}

TEST_P(OfferClosing, ComingBackWithinTheDelayKeepsItOpen) {
    if (ByCall()) GTEST_SKIP() << "a call has no starter to come back to";
    Offer();
    Leave();
    StepSeconds(GetParam().closeDelay / 2);
    ASSERT_TRUE(OfferShown());
    StandAt(Starter());
    StepSeconds(2 * GetParam().closeDelay + 0.5f);
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(M().isCanceling);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, OfferClosing,
    ::testing::Values(OfferCase{"checkpoint", "car1", 0.5f}, OfferCase{"collect", "", 0.5f},
                      OfferCase{"van", "van1", 2.0f}, OfferCase{"bus", "schoolBus1", 2.0f},
                      OfferCase{"police", "policeCar1", 0.1f}, OfferCase{"taxi", "taxi1", 0.1f},
                      OfferCase{"van", "car1", 2.0f, MissionScreen::VehicleRequired},
                      OfferCase{"bus", "bike1", 2.0f, MissionScreen::VehicleRequired}),
    [](const ::testing::TestParamInfo<OfferCase>& p) {
        return std::string(p.param.kind) + (p.param.screen == MissionScreen::Offer ? "" : "VehicleRequired");
    });

// Leaving a starter also turns down the police and taxi calls (0.1 s) and starts the left kind's own close:
// none of them may shut the offer of the starter the player has just driven into.
struct HandOverCase {
    const char* from;
    const char* to;
    const char* vehicle;
};

class OfferHandOver : public CityPlay, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(OfferHandOver, APendingCloseNeverShutsTheNextKindsOffer) {
    const HandOverCase& c = GetParam();
    MissionManager& from = Manager(c.from);
    MissionManager& to = Manager(c.to);
    Drive(c.vehicle);
    StandAt(std::string(c.from) + "Starter1");
    ASSERT_TRUE(ScreenShown(from, MissionScreen::Offer));
    StandAt(std::string(c.to) + "Starter1", 2);  // straight on into the next starter
    ASSERT_TRUE(ScreenShown(to, MissionScreen::Offer));
    StandAt(std::string(c.to) + "Starter1", 180);  // three seconds standing in it
    EXPECT_TRUE(ScreenShown(to, MissionScreen::Offer));
    EXPECT_FALSE(ScreenShown(from, MissionScreen::Offer));
    EXPECT_EQ(Hub().missionTypeSelected, c.to);
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, OfferHandOver,
                         ::testing::Values(HandOverCase{"checkpoint", "collect", "car1"},
                                           HandOverCase{"collect", "checkpoint", "car1"},
                                           HandOverCase{"checkpoint", "van", "van1"},
                                           HandOverCase{"bus", "checkpoint", "schoolBus1"}),
                         [](const ::testing::TestParamInfo<HandOverCase>& p) {
                             return std::string(p.param.from) + "To" + p.param.to;
                         });

// One offer on the screen at a time: a call never comes while a starter's offer is up (the request button
// hides, no call arrives however long the player stands there), a starter entered while a call is offered
// turns the call down, and the start button on the screen starts the starter's own level.
struct CallOverOfferCase {
    const char* call;
    const char* vehicle;
    const char* starterKind;
};

class CallOverAnOffer : public CityPlay, public ::testing::WithParamInterface<CallOverOfferCase> {};

TEST_P(CallOverAnOffer, WaitsTillTheOfferHasGone) {
    const CallOverOfferCase& c = GetParam();
    MissionManager& call = Manager(c.call);
    MissionManager& offered = Manager(c.starterKind);
    Drive(c.vehicle);
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(c.call) + "RequestButton"); }, 3.0f));
    const std::string starter = std::string(c.starterKind) + "Starter1";
    StandAt(starter, 2);
    ASSERT_TRUE(ScreenShown(offered, MissionScreen::Offer));
    for (int second = 0; second < 35; ++second) {
        StandAt(starter, 60);
        ASSERT_FALSE(Shown(std::string(c.call) + "RequestButton")) << "second " << second;
        ASSERT_FALSE(ScreenShown(call, MissionScreen::Offer)) << "second " << second;
    }
    EXPECT_EQ(Hub().missionTypeSelected, c.starterKind);
    ASSERT_TRUE(Click(std::string(c.starterKind) + "StartButton"));
    EXPECT_TRUE(offered.isCountingDown);
    EXPECT_FALSE(call.isCountingDown || call.counting);
}

TEST_P(CallOverAnOffer, AStarterEnteredOverACallTakesTheScreen) {
    const CallOverOfferCase& c = GetParam();
    MissionManager& call = Manager(c.call);
    MissionManager& offered = Manager(c.starterKind);
    Drive(c.vehicle);
    ASSERT_TRUE(StepUntil([&] { return Shown(std::string(c.call) + "RequestButton"); }, 3.0f));
    ASSERT_TRUE(Click(std::string(c.call) + "RequestButton"));
    engine.Step(kFrame);
    ASSERT_TRUE(ScreenShown(call, MissionScreen::Offer));
    StandAt(std::string(c.starterKind) + "Starter1", 2);
    EXPECT_TRUE(ScreenShown(offered, MissionScreen::Offer));
    EXPECT_FALSE(ScreenShown(call, MissionScreen::Offer)) << "two offers one over the other";
    EXPECT_EQ(Hub().missionTypeSelected, c.starterKind);
    ASSERT_TRUE(Click(std::string(c.starterKind) + "StartButton"));
    EXPECT_TRUE(offered.isCountingDown);
    EXPECT_FALSE(call.isCountingDown || call.counting);
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, CallOverAnOffer,
                         ::testing::Values(CallOverOfferCase{"taxi", "taxi1", "checkpoint"},
                                           CallOverOfferCase{"police", "policeCar1", "collect"}),
                         [](const ::testing::TestParamInfo<CallOverOfferCase>& p) {
                             return std::string(p.param.call) + "Over" + p.param.starterKind;
                         });

// A starter the player is in (or has just left) when another kind's level starts is switched off with its
// kind's container and never sees the player leave: what it opened must close with the start, and nothing
// of it may keep calls away afterwards.
struct BesideCase {
    const char* started;       ///< the kind whose level starts
    const char* vehicle;       ///< the player's vehicle: that kind's, the wrong one for `wrongStarter`
    const char* wrongStarter;  ///< the kind whose vehicle-required screen opened beside the offer
};

class StartBesideAVehicleRequiredScreen : public CityPlay, public ::testing::WithParamInterface<BesideCase> {
  protected:
    /// The offer of `started` up, with `wrongStarter`'s vehicle-required screen beside it (its starter
    /// touched last, the player still inside).
    void OfferBesideTheScreen(const BesideCase& c) {
        Drive(c.vehicle);
        MissionManager& started = Manager(c.started);
        if (started.kind().hidesStarters) {
            ASSERT_TRUE(CallOffers(c.started, 0));
        } else {
            StandAt(std::string(c.started) + "Starter1");
        }
        ASSERT_TRUE(ScreenShown(started, MissionScreen::Offer));
        StandAt(std::string(c.wrongStarter) + "Starter1");
        ASSERT_TRUE(ScreenShown(Manager(c.wrongStarter), MissionScreen::VehicleRequired));
        if (!ScreenShown(started, MissionScreen::Offer)) GTEST_SKIP() << "the offer did not stay beside it";
        engine.Step(kFrame);
    }
};

TEST_P(StartBesideAVehicleRequiredScreen, TheStartClosesItAndTheQuitLeavesNoneUp) {
    const BesideCase& c = GetParam();
    MissionManager& other = Manager(c.wrongStarter);
    OfferBesideTheScreen(c);
    if (::testing::Test::IsSkipped()) return;
    ASSERT_TRUE(Click(std::string(c.started) + "StartButton"));
    EXPECT_FALSE(ScreenShown(other, MissionScreen::VehicleRequired)) << "it stays over the level";
    StepSeconds(5.0f);
    EXPECT_TRUE(Hub().inMission);
    EXPECT_FALSE(ScreenShown(other, MissionScreen::VehicleRequired));
    Hub().QuitMissionButton();
    StandAt(Object(std::string(c.wrongStarter) + "Starter1").transform().position() + Vec3{0, 0, -60});
    StepSeconds(1.0f);
    for (int32_t screen = 0; screen < static_cast<int32_t>(other.missionScreens.size()); ++screen)
        EXPECT_FALSE(ScreenShown(other, screen)) << "screen " << screen << " of " << c.wrongStarter;
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, StartBesideAVehicleRequiredScreen,
                         ::testing::Values(BesideCase{"taxi", "taxi1", "van"},
                                           BesideCase{"police", "policeCar1", "bus"},
                                           BesideCase{"checkpoint", "car1", "van"},
                                           BesideCase{"checkpoint", "car1", "bus"}),
                         [](const ::testing::TestParamInfo<BesideCase>& p) {
                             return std::string(p.param.started) + "Beside" + p.param.wrongStarter;
                         });

// The fare played to its end as a player does: the van's screen, opened when the taxi drove through the
// van's starter with the call on offer, is gone, and calls come again.
TEST_F(StartBesideAVehicleRequiredScreen, AFareFinishedBesideTheVansScreenLeavesCallsComing) {
    MissionManager& taxi = Manager("taxi");
    MissionManager& van = Manager("van");
    OfferBesideTheScreen(BesideCase{"taxi", "taxi1", "van"});
    if (::testing::Test::IsSkipped()) return;
    ASSERT_TRUE(Click("taxiStartButton"));
    ASSERT_TRUE(taxi.counting);
    MissionLevel* level = taxi.SelectedLevel();
    ASSERT_NE(level, nullptr);
    for (GameObject* goal : level->checkpoints) {
        StandAt(goal->transform().position());
        ASSERT_TRUE(StepUntil([&] { return !Hub().IsPlayerBusy; }, 12.0f));
    }
    ASSERT_TRUE(ScreenShown(taxi, MissionScreen::Finished));
    ASSERT_TRUE(Click("taxiRewardButton"));
    EXPECT_TRUE(StepUntil([&] { return ScreenShown(taxi, MissionScreen::Offer); }, 45.0f))
        << "no call came after the fare";
    EXPECT_FALSE(ScreenShown(van, MissionScreen::VehicleRequired));
}

}  // namespace
}  // namespace citydrive::testing
