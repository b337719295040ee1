// How mission levels end in the shipped City: a police finished screen holds whatever happens behind it,
// a quit at any moment (its button, or the out-of-vehicle grace running out) ends the level cleanly with
// nothing left to act later, a taxi retry starts with empty seats, a quit replayed chase leaves no stolen
// car on its route, and a finished screen left by a restart still pays its reward once.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/time.h"
#include "kit/ai_driving.h"
#include "kit/car_components.h"
#include "kit/car_driving.h"
#include "missions/bus/bus_mission_manager.h"
#include "missions/gates/mission_finish.h"
#include "missions/mission_level.h"
#include "missions/police/police_missions_manager.h"
#include "missions/target_car.h"
#include "missions/taxi/taxi_mission_manager.h"
#include "platform/preference_store.h"
#include "scenes/city_play.h"
#include "state/helper.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

class CityMissionEndings : public CityPlay {
  protected:
    PoliceMissionsManager& Police() { return static_cast<PoliceMissionsManager&>(Manager("police")); }
    TaxiMissionManager& Taxi() { return static_cast<TaxiMissionManager&>(Manager("taxi")); }
    BusMissionManager& Bus() { return static_cast<BusMissionManager&>(Manager("bus")); }

    /// A call of `kind` for `level` taken in `vehicle`, running.
    void StartCall(const std::string& kind, const std::string& vehicle, int32_t level) {
        Drive(vehicle);
        ASSERT_TRUE(CallOffers(kind, level));
        ASSERT_TRUE(Manager(kind).MissionStartbutton->Click());
        ASSERT_TRUE(StepUntil([&] { return Manager(kind).counting; }, 2.0f));
    }
    /// Reaches goal `goal` of the running level of `m` (the vehicle standing in it).
    void ReachGoal(MissionManager& m, size_t goal) {
        MissionLevel* level = m.SelectedLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_LT(goal, level->checkpoints.size());
        StandAt(level->checkpoints[goal]->transform().position());
    }
    void WaitTillFree() {
        ASSERT_TRUE(StepUntil([&] { return !Hub().IsPlayerBusy; }, 12.0f));
    }
    /// Every seat figure of `vehicle` hidden.
    bool SeatsEmpty(const std::string& vehicle) {
        for (GameObject* seat : Object(vehicle).GetComponent<CarComponents>()->passangers)
            if (seat != nullptr && seat->activeSelf()) return false;
        return true;
    }
    int32_t Money() { return SaveManager::Instance->state.money; }
};

// --- The police finished screen ---------------------------------------------------------------------------

enum class BehindTheScreen { GetOut, PauseAndResume, TimeOutInThatFrame };

struct FinishedCase {
    const char* name;
    BehindTheScreen what;
};

class PoliceFinishedScreen : public CityMissionEndings, public ::testing::WithParamInterface<FinishedCase> {};

TEST_P(PoliceFinishedScreen, HoldsAndStillPaysItsReward) {
    PoliceMissionsManager& police = Police();
    StartCall("police", "policeCar1", 1);  // the robbery: a scene, then the police station
    ReachGoal(police, 0);
    ASSERT_TRUE(police.isBusyWithScene);
    WaitTillFree();
    const int32_t money = Money();
    const int32_t reward = police.CurrentReward();
    if (GetParam().what == BehindTheScreen::TimeOutInThatFrame) {
        police.currentLevelTime = kFrame / 2;  // runs out in the frame the station is reached
        ReachGoal(police, 1);
    } else {
        ReachGoal(police, 1);
        ASSERT_TRUE(ScreenShown(police, MissionScreen::Finished));
        if (GetParam().what == BehindTheScreen::GetOut) {
            GetOut();
        } else {
            ASSERT_TRUE(Click("pauseButton"));
            ASSERT_TRUE(Click("resumeButton"));
        }
    }
    StepSeconds(150.0f, 0.1f);
    EXPECT_TRUE(ScreenShown(police, MissionScreen::Finished));
    EXPECT_FALSE(ScreenShown(police, MissionScreen::OutOfVehicle));
    EXPECT_FALSE(AnyFailedScreen());
    EXPECT_FALSE(police.counting);
    EXPECT_FALSE(police.outOfVehicleWarning);

    Hub().GetReward();  // what the finished screen's reward button does
    EXPECT_EQ(Money(), money + reward);
    EXPECT_FALSE(Hub().inMission);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, PoliceFinishedScreen,
    ::testing::Values(FinishedCase{"GetOut", BehindTheScreen::GetOut},
                      FinishedCase{"PauseAndResume", BehindTheScreen::PauseAndResume},
                      FinishedCase{"TimeOutInThatFrame", BehindTheScreen::TimeOutInThatFrame}),
    [](const ::testing::TestParamInfo<FinishedCase>& p) { return std::string(p.param.name); });

// --- A quit during a scripted moment ----------------------------------------------------------------------

enum class Moment { PoliceScene, TaxiBoarding, TaxiDropOff, BusStop };
enum class QuitBy { Button, Grace };

struct QuitCase {
    const char* name;
    Moment moment;
    QuitBy by;
    const char* vehicle;       ///< the mission's vehicle
    const char* otherVehicle;  ///< one of the same kind, for the grace: the moment runs in it meanwhile
};

class QuitDuringAMoment : public CityMissionEndings, public ::testing::WithParamInterface<QuitCase> {
  protected:
    std::string KindOf(Moment m) {
        switch (m) {
            case Moment::PoliceScene:
                return "police";
            case Moment::BusStop:
                return "bus";
            default:
                return "taxi";
        }
    }
    /// The level started in the case's vehicle and its goal before the moment already reached.
    void StartLevel(const QuitCase& c) {
        if (c.moment == Moment::BusStop) {
            Drive(c.vehicle);
            StandAt("busStarter1");
            ASSERT_TRUE(ScreenShown(Bus(), MissionScreen::Offer));
            engine.Step(kFrame);
            ASSERT_TRUE(Bus().MissionStartbutton->Click());
            ASSERT_TRUE(Bus().counting);
        } else {
            StartCall(KindOf(c.moment), c.vehicle, c.moment == Moment::PoliceScene ? 1 : 0);
        }
        if (c.moment == Moment::TaxiDropOff) {
            ReachGoal(Taxi(), 0);
            WaitTillFree();
            ASSERT_EQ(Hub().passangerAmount, 1);
        }
    }
    size_t MomentGoal(const QuitCase& c) { return c.moment == Moment::TaxiDropOff ? 1 : 0; }
    bool InMoment(const QuitCase& c) {
        switch (c.moment) {
            case Moment::PoliceScene:
                return Police().isBusyWithScene;
            case Moment::BusStop:
                return Bus().AtStop();
            default:
                return Taxi().isBusyWithPedestrians || Taxi().isBusyWithpedestriansGettingOff;
        }
    }
    /// Nothing of the level is left: no clock, no passenger, no held player, no screen of the kind.
    /// A new call may have come meanwhile (the player still drives the kind's vehicle): `callMayCome`.
    void ExpectNothingLeft(const QuitCase& c, MissionManager& m, bool callMayCome = false) {
        AllMissionsManager& hub = Hub();
        EXPECT_FALSE(hub.inMission);
        EXPECT_FALSE(hub.IsPlayerBusy);
        EXPECT_FALSE(hub.InOutOfCarFrozen);
        EXPECT_EQ(hub.passangerAmount, 0);
        EXPECT_FALSE(hub.carryingPassangers);
        EXPECT_TRUE(SeatsEmpty(c.vehicle));
        EXPECT_TRUE(SeatsEmpty(c.otherVehicle));
        EXPECT_FALSE(m.counting);
        EXPECT_FALSE(m.outOfVehicleWarning);
        EXPECT_FALSE(InMoment(c));
        EXPECT_EQ(Time::timeScale(), 1.0f);
        for (int32_t screen = 0; screen < static_cast<int32_t>(m.missionScreens.size()); ++screen)
            if (!(callMayCome && screen == MissionScreen::Offer)) {
                EXPECT_FALSE(ScreenShown(m, screen)) << "screen " << screen;
            }
        EXPECT_FALSE(AnyFailedScreen());
        EXPECT_FALSE(Shown("sceneCamera"));
        EXPECT_TRUE(Shown("gameCamera"));
        GameObject* player = AllMissionsManager::CurrentPlayer();
        ASSERT_NE(player, nullptr);
        if (auto* driving = player->GetComponent<CarDriving>()) {
            EXPECT_TRUE(driving->enabled());
        }
    }
};

TEST_P(QuitDuringAMoment, EndsTheLevelAndLeavesNothingThatActsLater) {
    const QuitCase& c = GetParam();
    MissionManager& m = Manager(KindOf(c.moment));
    StartLevel(c);
    if (c.by == QuitBy::Grace) {
        // Out of the mission vehicle the grace counts down; in another vehicle of the kind the goal still
        // counts, so the moment starts and the grace runs out in the middle of it.
        GetOut();
        ASSERT_TRUE(StepUntil([&] { return m.outOfVehicleWarning; }, 1.0f));
        Drive(c.otherVehicle);
        ASSERT_TRUE(StepUntil([&] { return m.outofVechilceD < 1.0f; }, 12.0f));
        ReachGoal(m, MomentGoal(c));
        ASSERT_TRUE(InMoment(c));
        ASSERT_TRUE(m.outOfVehicleWarning);
        ASSERT_TRUE(StepUntil([&] { return !Hub().inMission; }, 2.0f));
    } else {
        ReachGoal(m, MomentGoal(c));
        ASSERT_TRUE(InMoment(c));
        engine.StepFrames(30, kFrame);  // half a second into it
        ASSERT_TRUE(InMoment(c));
        Hub().QuitMissionButton();  // what every quit button does
    }
    {
        SCOPED_TRACE("at the quit");
        ExpectNothingLeft(c, m);
    }
    StepSeconds(200.0f, 0.1f);
    {
        SCOPED_TRACE("200 s later");
        ExpectNothingLeft(c, m, m.kind().hidesStarters);
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedCity, QuitDuringAMoment,
    ::testing::Values(
        QuitCase{"PoliceSceneByButton", Moment::PoliceScene, QuitBy::Button, "policeCar1", "policeCar2"},
        QuitCase{"PoliceSceneByGrace", Moment::PoliceScene, QuitBy::Grace, "policeCar1", "policeCar2"},
        QuitCase{"TaxiBoardingByButton", Moment::TaxiBoarding, QuitBy::Button, "taxi1", "taxi2"},
        QuitCase{"TaxiBoardingByGrace", Moment::TaxiBoarding, QuitBy::Grace, "taxi1", "taxi2"},
        QuitCase{"TaxiDropOffByButton", Moment::TaxiDropOff, QuitBy::Button, "taxi1", "taxi2"},
        QuitCase{"BusStopByButton", Moment::BusStop, QuitBy::Button, "schoolBus1", "schoolBus2"},
        QuitCase{"BusStopByGrace", Moment::BusStop, QuitBy::Grace, "schoolBus1", "schoolBus2"}),
    [](const ::testing::TestParamInfo<QuitCase>& p) { return std::string(p.param.name); });

TEST_F(CityMissionEndings, TheRunningScreensQuitButtonQuitsAPoliceScene) {
    StartCall("police", "policeCar1", 1);
    ReachGoal(Police(), 0);
    ASSERT_TRUE(Police().isBusyWithScene);
    ASSERT_TRUE(Click("policeQuitButton"));
    EXPECT_FALSE(Hub().inMission);
    EXPECT_FALSE(Police().isBusyWithScene);
    EXPECT_FALSE(Hub().IsPlayerBusy);
}

// --- Retries and replays ----------------------------------------------------------------------------------

TEST_F(CityMissionEndings, ATaxiRetryAfterAPickupStartsWithEmptySeats) {
    TaxiMissionManager& taxi = Taxi();
    StartCall("taxi", "taxi1", 0);
    ReachGoal(taxi, 0);
    WaitTillFree();
    ASSERT_EQ(Hub().passangerAmount, 1);
    taxi.currentLevelTime = 0.01f;
    ASSERT_TRUE(StepUntil([&] { return ScreenShown(taxi, MissionScreen::Failed); }, 1.0f));

    Hub().ResetMissionButton();  // the failed screen's retry
    EXPECT_EQ(Hub().passangerAmount, 0);
    EXPECT_TRUE(SeatsEmpty("taxi1"));
    ASSERT_TRUE(taxi.counting);
    ReachGoal(taxi, 0);
    WaitTillFree();
    EXPECT_EQ(Hub().passangerAmount, 1);
}

TEST_F(CityMissionEndings, AQuitReplayedChaseLeavesNoStolenCarOnItsRoute) {
    PoliceMissionsManager& police = Police();
    GameObject& car = Object("targetCar1");
    auto* target = car.GetComponent<TargetCar>();
    ASSERT_NE(target, nullptr);
    // First chase: the player takes the stolen car over and is paid; the car stays with the player.
    StartCall("police", "policeCar1", 0);
    GetOut();
    TrafficController::instance->EnterVehicle(&car);
    ASSERT_TRUE(StepUntil([&] { return ScreenShown(police, MissionScreen::Finished); }, 6.0f));
    Hub().GetReward();
    EXPECT_TRUE(car.activeInHierarchy());
    GetOut();

    // The chase again, quit: the stolen car leaves its route and its health bar with the chase.
    StartCall("police", "policeCar1", 0);
    ASSERT_TRUE(car.activeInHierarchy());
    EXPECT_TRUE(target->healthBarContainer->activeInHierarchy());
    ASSERT_TRUE(Click("policeQuitButton"));
    StepSeconds(10.0f);
    const bool onRoute =
        car.activeInHierarchy() && car.GetComponent<AiDriving>()->vehicleStatus == VehicleStatus::MissionAi;
    EXPECT_FALSE(onRoute);
    EXPECT_FALSE(target->healthBarContainer->activeInHierarchy());
    EXPECT_FALSE(Hub().inMission);
}

// --- A finished screen left by a restart -------------------------------------------------------------------

// The pause menu's restart (a scene change) while a finished level's reward waits on the screen: the level
// stays recorded finished and its starter hidden, so its plain reward is paid with the change, once.
struct LeftWaitingCase {
    const char* kind;
    const char* vehicle;
    bool rewardTaken;  ///< the reward button pressed before the restart: nothing more is paid
};

class FinishedScreenLeftByARestart : public CityMissionEndings,
                                     public ::testing::WithParamInterface<LeftWaitingCase> {
  protected:
    void FinishLevelOne(const LeftWaitingCase& c) {
        MissionManager& m = Manager(c.kind);
        Drive(c.vehicle);
        StandAt(std::string(c.kind) + "Starter1");
        ASSERT_TRUE(Click(std::string(c.kind) + "StartButton"));
        ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
        MissionLevel* level = m.SelectedLevel();
        ASSERT_NE(level, nullptr);
        for (GameObject* goal : level->checkpoints) {
            StandAt(goal->transform().position());
            ASSERT_TRUE(StepUntil([&] { return !Hub().IsPlayerBusy; }, 12.0f));
        }
        ASSERT_TRUE(ScreenShown(m, MissionScreen::Finished));
    }
    /// Pause, then the pause menu's restart, played until the City has started again.
    void RestartFromThePauseMenu() {
        const Scene* before = &engine.activeScene();
        ASSERT_TRUE(Click("pauseButton"));
        ASSERT_TRUE(Click("restartButton"));
        ASSERT_TRUE(StepUntil([&] { return &engine.activeScene() != before; }, 20.0f));
        engine.StepFrames(3, kFrame);
        ASSERT_NE(MissionHub(), nullptr);
    }
    int32_t Stored(const MissionKind& kind, size_t level) {
        const SharedIntList& list = SaveManager::Instance->state.*kind.save.list;
        return list && level < list->size() ? (*list)[level] : -1;
    }
};

TEST_P(FinishedScreenLeftByARestart, PaysThePlainRewardOnce) {
    const LeftWaitingCase& c = GetParam();
    const MissionKind& kind = Manager(c.kind).kind();
    const int32_t reward = Manager(c.kind).missionReward.at(0);
    const int32_t money = Money();
    FinishLevelOne(c);
    if (c.rewardTaken) {
        ASSERT_TRUE(Click(std::string(c.kind) + "RewardButton"));
    }
    RestartFromThePauseMenu();
    EXPECT_EQ(Money(), money + reward);
    EXPECT_EQ(Stored(kind, 0), 1);
    const auto stored =
        Helper<SaveState>::Deserialize(engine.services().preferences().GetString(SaveManager::kSaveKey));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->money, money + reward) << "the payment is not stored";
    EXPECT_FALSE(Shown(std::string(c.kind) + "Starter1")) << "the finished level is offered again";
    EXPECT_FALSE(Shown(std::string(c.kind) + "FinishedScreen"));
    RestartFromThePauseMenu();
    EXPECT_EQ(Money(), money + reward) << "paid again";
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, FinishedScreenLeftByARestart,
                         ::testing::Values(LeftWaitingCase{"checkpoint", "car1", false},
                                           LeftWaitingCase{"collect", "car1", false},
                                           LeftWaitingCase{"van", "van1", false},
                                           LeftWaitingCase{"checkpoint", "car1", true}),
                         [](const ::testing::TestParamInfo<LeftWaitingCase>& p) {
                             return std::string(p.param.kind) + (p.param.rewardTaken ? "RewardTaken" : "");
                         });

// --- The gate runs
// ------------------------------------------------------------------------------------------

TEST_F(CityMissionEndings, AGateRunsFinishPaysOnceHoweverOftenItIsReached) {
    StandAt("gate1Start");
    ASSERT_TRUE(Click("gate1StartButton"));
    StandAt("gate1Finish");
    ASSERT_TRUE(Shown("gate1RewardPanel"));
    ASSERT_TRUE(Click("gate1RewardButton"));
    const std::string cash = TextOf("cashText");
    EXPECT_NE(cash, "$ 0");

    // The course shown again (only the scene's wiring kept it hidden) and the finish reached again.
    Object("gate1Waypoints").SetActive(true);
    StandAt(Object("gate1Start").transform().position() + Vec3{0, 0, 40});
    StandAt("gate1Finish");
    EXPECT_FALSE(Shown("gate1RewardPanel"));
    Object("gate1Finish").GetComponent<MissionFinish>()->GetDoubleReward();
    EXPECT_EQ(TextOf("cashText"), cash);
}

}  // namespace
}  // namespace citydrive::testing
