/*
 * The tests play police levels through the same buttons, vehicle changes and stops a player would
 * use, then compare screens, saved state and manager flags. The usual path is a call on offer, a
 * start, a stop in each goal, a short scene there, and a finish screen whose reward is collected
 * through the hub. The base fixture seats the player in the police car before each test that uses
 * it, and derived fixtures change the level plan or add waiting for calls. Time is advanced by
 * counted frames, so a check often sits just before and just after the moment something should
 * change. One test needs no scene at all and checks registered names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/call_mission_world.h"

namespace citydrive {
namespace {

using testing::CallMissionWorld;
using testing::ExpectRegistered;
using testing::PoliceLevelPlan;

constexpr float kQuarter = 0.25f;  // a frame length that float arithmetic keeps exact

// Unless a derived fixture passes other plans, there is one robbery level with two goals that pays
// 2000. Screen indices used throughout are 0 for the offer, 2 running, 3 finished, 5 for the wrong
// vehicle message and 6 for the warning after leaving the car. Shown() gives -1 when all are
// closed.
class PoliceMissions : public ::testing::Test {
  protected:
    // The default argument also makes this the default constructor that TEST_F needs, while a
    // derived fixture can still hand over its own levels.
    explicit PoliceMissions(std::vector<PoliceLevelPlan> levels = {{"robbery", 60.0f, 2000, 2}})
        : world(std::move(levels)) {}

    void SetUp() override {
        // The first frame has to come before the player gets in, because components start and the
        // hub registers levels during it.
        world.Begin();
        world.Drive(world.policeCar);
    }

    /// Asks for a call with the request button and starts the offered level.
    void RequestAndStart() {
        // No frame runs between the two clicks, so the offer must open within the request click
        // itself. A failed check leaves only this helper, and the calling test goes on from there.
        ASSERT_TRUE(world.policeUi.requestButton->Click());
        ASSERT_EQ(world.policeUi.Shown(), 0);
        ASSERT_TRUE(world.policeUi.startButton->Click());
    }

    // Indices are not checked here or in Goal, so they must stay within the plan given to the
    // fixture.
    PoliceMission& Level(int i = 0) { return *world.policeLevels[static_cast<size_t>(i)]; }
    GameObject& Goal(int g, int level = 0) { return *Level(level).checkpoints[static_cast<size_t>(g)]; }
    // Looks up the pedestrian through the goal's own trigger, always in level 0. Both the trigger
    // and its pedestrian must exist, since neither pointer is tested.
    PedestrianController& Witness(int g) {
        return *Goal(g)
                    .GetComponent<PoliceMissionTrigger>()
                    ->pedestrian->GetComponent<PedestrianController>();
    }

    CallMissionWorld world;
};

TEST_F(PoliceMissions, RobberyWithTwoGoalsPlaysOneSceneAndFinishesAtTheStation) {
    RequestAndStart();
    // No freeze, no countdown: the level runs from the press, where the player is.
    EXPECT_EQ(world.policeUi.Shown(), 2);
    EXPECT_TRUE(world.police->counting);
    EXPECT_FALSE(world.Frozen(*world.policeCar));
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_TRUE(world.policeProps[0]->activeSelf());
    EXPECT_FALSE(world.bustedBarUi->activeSelf());
    // The goal line and icon are read only after a frame has passed, here and again after the
    // scene.
    world.Frames(1);
    EXPECT_EQ(world.policeUi.goal->text, "Stop the robbery!");
    EXPECT_EQ(world.policeUi.goalIcon->sprite, world.robberySprite);
    EXPECT_TRUE(Goal(0).activeSelf());
    // Goals appear one at a time: the second stays hidden until the scene at the first is over.
    EXPECT_FALSE(Goal(1).activeSelf());

    world.StopIn(Goal(0));
    // Fatal, because the checks that follow make sense only while the scene is running.
    ASSERT_TRUE(world.police->isBusyWithScene);
    // During the scene the player is held in place: the clock stops, the car is frozen, getting in
    // or out is blocked and the view moves to the scene camera. All of it has to be undone when
    // the scene ends, which is checked further down.
    EXPECT_TRUE(world.hub->IsPlayerBusy);
    EXPECT_FALSE(world.police->counting);
    EXPECT_TRUE(world.Frozen(*world.policeCar));
    EXPECT_TRUE(world.hub->InOutOfCarFrozen);
    EXPECT_FALSE(world.mainCamera->activeSelf());
    ASSERT_TRUE(world.starterCamera->activeSelf());
    // The scene camera must have been moved to the point stored in this goal's trigger, so each
    // goal can have its own view.
    const Transform& cameraPoint = *Goal(0).GetComponent<PoliceMissionTrigger>()->cameraPoint;
    EXPECT_EQ(world.starterCamera->transform().position(), cameraPoint.position());
    EXPECT_EQ(world.police->currentPedestrian, &Witness(0).gameObject());
    // This is the name the controller was told to play. The next check looks at the first animator
    // itself to see that the animation really runs.
    EXPECT_EQ(Witness(0).currentAnimtion, "wave");
    EXPECT_TRUE(Witness(0).pedestrianAnimaition[0]->IsPlaying("wave"));
    EXPECT_EQ(world.PlayCount(world.policeSound), 1);
    EXPECT_TRUE(world.engine.log().Contains("Event Happening Here : robbery"));
    EXPECT_EQ(world.PlayCount(world.checkpointCue), 1);

    // The scene holds the level time and ignores the reset button for its 3 seconds.
    const float held = world.police->currentLevelTime;
    // 11 x 0.25 = 2.75 seconds, one frame short of the end of the scene.
    world.Frames(11, kQuarter);
    EXPECT_TRUE(world.police->isBusyWithScene);
    EXPECT_FLOAT_EQ(world.police->currentLevelTime, held);
    world.hub->ResetMissionButton();
    // The index moved to 1 when the goal was reached, before the scene ended. Finding it still at
    // 1 shows that the reset had no effect.
    EXPECT_EQ(Level().checkPointIndex, 1);
    // The twelfth quarter brings the total to exactly 3 seconds and ends the scene.
    world.Frames(1, kQuarter);
    EXPECT_FALSE(world.police->isBusyWithScene);
    EXPECT_FALSE(world.hub->IsPlayerBusy);
    EXPECT_TRUE(world.police->counting);
    // The frame that ends the scene already counts against the level, so exactly one quarter
    // second is missing.
    EXPECT_FLOAT_EQ(world.police->currentLevelTime, held - kQuarter);  // runs on from where it stood
    EXPECT_TRUE(world.mainCamera->activeSelf());
    EXPECT_FALSE(world.starterCamera->activeSelf());
    EXPECT_FALSE(world.Frozen(*world.policeCar));
    EXPECT_TRUE(Goal(1).activeSelf());
    // The end of the scene does not stop the witness from waving.
    EXPECT_EQ(Witness(0).currentAnimtion, "wave");
    world.Frames(1, kQuarter);
    EXPECT_EQ(world.policeUi.goal->text, "Drive to the Police Station");
    EXPECT_EQ(world.policeUi.goalIcon->sprite, world.stationSprite);

    // The police station ends the level at once, without a scene.
    world.StopIn(Goal(1));
    EXPECT_FALSE(world.police->isBusyWithScene);
    EXPECT_EQ(world.policeUi.Shown(), 3);
    // The finish screen stops game time. GetReward has to bring the scale back to 1, as checked
    // below, or the game would stay frozen.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Still 1 from the first goal, so no second scene was started.
    EXPECT_EQ(world.PlayCount(world.policeSound), 1);
    EXPECT_TRUE(world.engine.log().Contains("Mission Finished"));
    // Completion is recorded when the level finishes, before the reward is collected.
    EXPECT_EQ((*world.saves->state.policeMissionsList)[0], 1);
    EXPECT_EQ(world.policeUi.rewardButton->text, "$ 2,000");
    // The double amount is 2 x 2000, written with the same thousands separator.
    EXPECT_EQ(world.policeUi.doubleRewardButton->text, "$ 4,000");

    world.hub->GetReward();
    // Equal to the reward alone because the save starts without money. The double amount is merely
    // displayed here.
    EXPECT_EQ(world.saves->state.money, 2000);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_FALSE(world.policeProps[0]->activeSelf());
    EXPECT_FALSE(Level().gameObject().activeSelf());
}

TEST_F(PoliceMissions, AGoalCountsOnlyInThePoliceCarAndAtANearStop) {
    RequestAndStart();
    // The two calls differ only in the last argument: at 3 the goal is ignored and the index stays
    // 0, at 1 it counts and the scene begins.
    world.StopIn(Goal(0), 3.0f);
    EXPECT_FALSE(world.police->isBusyWithScene);
    EXPECT_EQ(Level().checkPointIndex, 0);
    world.StopIn(Goal(0), 1.0f);
    EXPECT_TRUE(world.police->isBusyWithScene);
}

TEST_F(PoliceMissions, AGoalReachedInAnotherVehicleShowsTheContinueMessageWhileInside) {
    RequestAndStart();
    // The player leaves the police car before entering the other one, and the level keeps running
    // in between.
    world.Drive(nullptr);
    world.Drive(world.car);
    world.StopIn(Goal(0));
    EXPECT_EQ(Level().checkPointIndex, 0);
    // This screen is looked at directly, because the message concerns a level that is still in
    // progress.
    EXPECT_TRUE(world.policeUi.screens[5]->activeSelf());
    EXPECT_EQ(world.policeUi.notAllowed->text, "Please find a Police vehicle to continue with this mission");
    // The message is tied to being inside the goal volume, so moving out is enough to close it.
    world.MovePlayerAway();
    EXPECT_FALSE(world.policeUi.screens[5]->activeSelf());
}

TEST_F(PoliceMissions, QuitDuringASceneEndsTheSceneWithTheLevel) {
    RequestAndStart();
    world.StopIn(Goal(0));
    ASSERT_TRUE(world.police->isBusyWithScene);
    // Reset and quit are treated differently during a scene: the first is ignored, the second must
    // end everything at once. The checks after the quit run without a frame in between.
    world.hub->ResetMissionButton();  // the reset still waits for the scene
    EXPECT_TRUE(world.police->isBusyWithScene);
    world.hub->QuitMissionButton();
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_FALSE(world.police->isBusyWithScene);
    EXPECT_FALSE(world.hub->IsPlayerBusy);
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_FALSE(Level().gameObject().activeSelf());
    // Long after, the scene's end has not restarted the level time behind the player's back (at most a new
    // call is on offer).
    world.Frames(13, kQuarter);
    EXPECT_LE(world.policeUi.Shown(), 0);
    EXPECT_FALSE(world.police->counting);
}

TEST_F(PoliceMissions, QuitInTheFirstSecondDoesNotReopenTheRunningScreen) {
    RequestAndStart();
    world.Frames(1);
    world.hub->QuitMissionButton();
    // 120 frames of 1/60 second make 2 seconds, so whatever the start had delayed by up to a
    // second would have happened by now.
    world.Frames(120);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_FALSE(world.police->counting);
    EXPECT_FALSE(world.policeUi.arrow->activeSelf());
}

TEST_F(PoliceMissions, LeavingThePoliceCarStartsTheWarningAndStayingOutQuits) {
    RequestAndStart();
    world.Drive(nullptr);
    world.Frames(1);
    EXPECT_EQ(world.policeUi.Shown(), 6);
    EXPECT_EQ(world.policeUi.warning->text, "Get back in the Police Car to continue the mission.");
    // 41 x 0.25 = 10.25 seconds outside the car, enough for the warning to run out and quit the
    // level. With the player on foot no new call opens, so the screens can be expected closed.
    world.Frames(41, kQuarter);
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_EQ(world.policeUi.Shown(), -1);
}

// With a single goal, the first goal is also the last, so the end of its scene has to finish the
// level instead of showing a next goal.
class AssistanceMission : public PoliceMissions {
  protected:
    AssistanceMission() : PoliceMissions({{"accident", 60.0f, 1200, 1}}) {}
};

TEST_F(AssistanceMission, TheSceneAtTheOnlyGoalEndsTheLevel) {
    RequestAndStart();
    world.Frames(1);
    EXPECT_EQ(world.policeUi.goal->text, "Offer Assistence!");
    // An accident uses the manager's general checkpoint sprite, not the robbery or station ones.
    EXPECT_EQ(world.policeUi.goalIcon->sprite, world.police->missionCheckpointSprite);
    world.StopIn(Goal(0));
    ASSERT_TRUE(world.police->isBusyWithScene);
    EXPECT_TRUE(world.engine.log().Contains("Event Happening Here : accident"));
    // No witness waves outside robberies.
    EXPECT_EQ(Witness(0).currentAnimtion, "");
    // As in the robbery scene, 2.75 seconds leave it running with screen 2 up, and the twelfth
    // quarter ends it.
    world.Frames(11, kQuarter);
    EXPECT_EQ(world.policeUi.Shown(), 2);
    world.Frames(1, kQuarter);
    EXPECT_EQ(world.policeUi.Shown(), 3);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(Goal(0).activeSelf());
    EXPECT_FALSE(world.hub->IsPlayerBusy);
}

TEST_F(AssistanceMission, AFinishedLevelIsOfferedAgainAndPaysAgain) {
    for (int run = 1; run <= 2; ++run) {
        RequestAndStart();
        world.StopIn(Goal(0));
        // One frame more than the 12 the scene needs. The level is finished by then.
        world.Frames(13, kQuarter);
        ASSERT_EQ(world.policeUi.Shown(), 3) << run;
        world.hub->GetReward();
        // Money adds up over the runs, 1200 and then 2400, while the saved entry below stays 1: it
        // marks the level as finished and does not count how often.
        EXPECT_EQ(world.saves->state.money, 1200 * run);
        EXPECT_EQ((*world.saves->state.policeMissionsList)[0], 1);
        // Lets a frame pass after the reward before the next call is requested.
        world.Frames(1);
    }
}

TEST(PoliceNames, ScenesReachEveryFieldAndOperationByItsName) {
    // The first list holds fields, the second operations. Names are matched as text, so odd
    // spellings such as StartChoosenMission are part of the contract. Correcting one in the class
    // alone would break scenes and button bindings that refer to it.
    ExpectRegistered("PoliceMissionsManager",
                     {"missionStarters",
                      "missionsList",
                      "missionsTime",
                      "missionReward",
                      "missionGroupID",
                      "missionScreens",
                      "waypointArrow",
                      "rejectMissionButton",
                      "notAllowedVehicleText",
                      "vehicleRequiredImage",
                      "vehicleRequiredSprite",
                      "warningDescription",
                      "warningTimer",
                      "outOfVehicleDelay",
                      "missionPropsContainers",
                      "missionCheckpointSpriteRobbery",
                      "missionCheckpointSpritePoliceStation",
                      "inTaxiMissionButton",
                      "bustedBarUi",
                      "starterCamera",
                      "mainCamera",
                      "minOrderWaitInSeconds",
                      "maxOrderWaitInSeconds",
                      "taxiWaitingOrder",
                      "orderWaitingTime",
                      "isShowingMissionUi",
                      "isCanceledByPlayer",
                      "isBusyWithScene",
                      "busyCounterDelay",
                      "currentPedestrian"},
                     {"PromoteMissionStart",
                      "StartChoosenMission",
                      "EnableProps",
                      "DisableProps",
                      "StartAfterDelay",
                      "RequestRandomMission",
                      "CancelRandomMission",
                      "ReachInterestPoint",
                      "ContinueAfterinterestPoint",
                      "PauseTime",
                      "ResumeTime",
                      "HideWapointArrow",
                      "FinishLevel",
                      "QuitMission",
                      "isAnyScreenOpen",
                      "FailLevel",
                      "GetReward",
                      "GetDoubleReward",
                      "GetMoreTime",
                      "ResetMission",
                      "CurrentReward",
                      "CancelCount",
                      "CancelPromotMissionStart",
                      "ShowVehicleNotAllowed",
                      "ShowVechileNotAllowedCheckPoint",
                      "RemoveVehicleNotAllowedCheckPoint",
                      "ChooseMissionScreen",
                      "CloseMissionScreens",
                      "DisableMissions",
                      "EnableMissionStarters",
                      "DisableMissionStarters"});
    ExpectRegistered("PoliceMission",
                     {"checkpoints", "startingPoint", "missionDescription", "missionType", "aiCarSpeed",
                      "MissionAiWaypoints", "checkPointIndex"},
                     {"ShowCheckpoint", "DisableAllcheckPoints", "ReachCheckpoint", "ConfirmCheckPoint",
                      "GetStartingPosition", "GetStartingRotation", "GetAiCarSpeed",
                      "StartMissionPrepareration", "PositionPlayer"});
    // The empty second list means that no operations are expected for this type. It is driven
    // through its fields.
    ExpectRegistered("PoliceMissionTrigger",
                     {"policeMissionsManager", "policeMission", "TriggerType", "carTypeAllowed", "MissionID",
                      "cameraPoint", "pedestrian", "isTriggerActive"},
                     {});
    ExpectRegistered("TargetCar",
                     {"vehicleStatus",
                      "FullHealth",
                      "healthBarContainer",
                      "carHealthBar",
                      "healthbarFull",
                      "healthbar75perc",
                      "healthbar50perc",
                      "healthbar25perc",
                      "healthbar10perc",
                      "smoke1",
                      "smoke2",
                      "bustedBarContainer",
                      "bustedBar",
                      "bustingColor",
                      "escapingColor",
                      "distanceToEscape",
                      "distanceToBust",
                      "bustingSpeed",
                      "enemyVehicleBustSpeed",
                      "missionVehicleSpeed",
                      "normalVehicleSpeed",
                      "bustingProgressSpeed",
                      "currentHealth",
                      "missionStarted",
                      "originalPosition",
                      "originalRotation",
                      "isFinishingLevel",
                      "finishingTimer",
                      "keepVehicle",
                      "isHittingPossible",
                      "hittingInterval"},
                     {"ChangeCarToMission", "ChangeCarToNormal", "StartChase", "GetDamage", "HitCar",
                      "PlayEffects", "AddSmoke1", "AddSmoke2", "GetHealthPer", "GetPlayerDistance"});
}

// --- Calls ---------------------------------------------------------------------------------------------

class PoliceCalls : public PoliceMissions {
  protected:
    // Runs frames until the offer is the screen shown, and stops there with true. A false result
    // means the given time passed without an offer, so the clock has moved on by that much.
    bool CallComes(float seconds) {
        return world.FramesUntil([&] { return world.policeUi.Shown() == 0; }, seconds);
    }
};

TEST_F(PoliceCalls, ACallComesByItselfAfterTheRandomWaitWhileDriving) {
    EXPECT_TRUE(world.policeUi.requestButton->gameObject().activeSelf());
    world.Frames(1);
    // The wait is drawn at random within the two bounds, so the test reads the drawn value and
    // works from it instead of assuming one.
    const float wait = world.police->orderWaitingTime;
    EXPECT_GE(wait, CallMissionWorld::kCallWaitMin);
    EXPECT_LE(wait, CallMissionWorld::kCallWaitMax);
    // Leaves a margin of 0.1 second on each side. Had 5 seconds been drawn, there must be no offer
    // after 4.9 and one by 5.1.
    EXPECT_FALSE(CallComes(wait - 0.1f));
    ASSERT_TRUE(CallComes(0.2f));
    EXPECT_TRUE(world.police->isShowingMissionUi);
    EXPECT_TRUE(world.policeUi.rejectButton->gameObject().activeSelf());
    // The title counts levels from one, while the description text of the same level carries index
    // 0.
    EXPECT_EQ(world.policeUi.title->text, "Police Mission 1");
    EXPECT_EQ(world.policeUi.description->text, "robbery call 0");
    EXPECT_EQ(world.policeUi.rewardLine->text, "Reward: $ 2,000");
    EXPECT_EQ(world.hub->missionTypeSelected, "police");
    EXPECT_EQ(world.hub->MissionUsedVehicle, world.policeCar);
    // The request button goes away on the frame after the offer opens, not at the same instant.
    world.Frames(1);
    EXPECT_FALSE(world.policeUi.requestButton->gameObject().activeSelf());
}

TEST_F(PoliceCalls, RejectSuspendsCallsAndTheRequestButtonRearmsThem) {
    // The half second on top of the longest wait makes this hold for whatever value was drawn.
    ASSERT_TRUE(CallComes(CallMissionWorld::kCallWaitMax + 0.5f));
    ASSERT_TRUE(world.policeUi.rejectButton->Click());
    EXPECT_TRUE(world.engine.log().Contains("Canceling promoting"));
    EXPECT_FALSE(world.policeUi.rejectButton->gameObject().activeSelf());
    // Rejecting does not close the offer right away. It is still up here and gone 7 frames later,
    // about 0.12 seconds.
    EXPECT_EQ(world.policeUi.Shown(), 0);
    world.Frames(7);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    // Waiting brings no call.
    EXPECT_FALSE(CallComes(3 * CallMissionWorld::kCallWaitMax));
    // A negative value here goes with having no wait under way, which is why time alone brings no
    // call.
    EXPECT_LT(world.police->orderWaitingTime, 0.0f);

    // A request both opens an offer at once and lifts the suspension. That is what allows calls to
    // come by themselves again at the end of this test.
    ASSERT_TRUE(world.policeUi.requestButton->Click());
    EXPECT_EQ(world.policeUi.Shown(), 0);
    EXPECT_FALSE(world.police->isCanceledByPlayer);
    // Driving away from the offer withdraws it at once; back in the police car, calls come by themselves.
    world.Drive(nullptr);
    world.Frames(1);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_FALSE(world.police->isShowingMissionUi);
    world.Drive(world.policeCar);
    EXPECT_TRUE(CallComes(CallMissionWorld::kCallWaitMax + 0.5f));
}

TEST_F(PoliceCalls, LeavingAStarterOfAnotherKindCancelsAPendingCall) {
    for (bool onOffer : {true, false}) {
        SCOPED_TRACE(onOffer ? "call on offer" : "no call on offer");
        if (onOffer) {
            ASSERT_TRUE(world.policeUi.requestButton->Click());
        }
        // Starter 0 belongs to the checkpoint kind, whose screens are separate from the police
        // ones. That is why ShownScreen is checked next and not policeUi.
        world.MovePlayerInto(*world.starters[0]);
        ASSERT_EQ(world.ShownScreen(), 0);  // the checkpoint offer
        world.MovePlayerAway();
        // 40 frames are about 0.67 seconds, time for a pending police offer to close after the
        // player has left the volume.
        world.Frames(40);
        EXPECT_EQ(world.policeUi.Shown(), -1);
        EXPECT_TRUE(world.police->isCanceledByPlayer);
        // Three times the longest wait rules out a call that is merely late.
        EXPECT_FALSE(CallComes(3 * CallMissionWorld::kCallWaitMax));
        world.Frames(40);  // the checkpoint offer closes too
    }
}

TEST_F(PoliceCalls, QuitDrawsANewWaitButLeavesTheSuspension) {
    ASSERT_TRUE(world.policeUi.requestButton->Click());
    ASSERT_TRUE(world.policeUi.startButton->Click());
    world.hub->ResetSpecialMissionStarterUI();  // as leaving another kind's starter would
    // Quitting touches one of two separate states: the wait is drawn anew, but isCanceledByPlayer
    // stays set. Calls remain suspended despite the valid wait.
    world.hub->QuitMissionButton();
    EXPECT_GE(world.police->orderWaitingTime, CallMissionWorld::kCallWaitMin);
    EXPECT_TRUE(world.police->isCanceledByPlayer);
    EXPECT_FALSE(CallComes(3 * CallMissionWorld::kCallWaitMax));
}

TEST_F(PoliceCalls, StartupHidesTheStartersAndTheCallButtons) {
    // Police levels begin from calls, so their starter objects must be inactive once the first
    // frame has run.
    for (GameObject* starter : world.police->missionStarters) EXPECT_FALSE(starter->activeSelf());
    // On foot both call buttons are hidden and waiting brings nothing, even though no call was
    // rejected. Being in the police car is a condition of its own.
    world.Drive(nullptr);
    world.Frames(1);
    EXPECT_FALSE(world.policeUi.requestButton->gameObject().activeSelf());
    EXPECT_FALSE(world.policeUi.rejectButton->gameObject().activeSelf());
    EXPECT_FALSE(CallComes(3 * CallMissionWorld::kCallWaitMax));
}

}  // namespace
}  // namespace citydrive
