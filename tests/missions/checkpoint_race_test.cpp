/*
 * Plays timed checkpoint missions by moving the player into trigger volumes, pressing the offer's
 * button and stepping frames, then reads the screens, the save record and the timers. A run goes
 * from the offer (screen 0) through the frozen countdown (1) and the running level (2) to finished
 * (3) or failed (4); -1 means that no screen is up. The fixture holds a fresh MissionWorld per
 * test, while the two tests that compare several endings build their own inside a loop.
 * Quarter-second frames keep the countdown and level times exact, so they can be compared for
 * equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "missions/mission_test_world.h"

namespace citydrive {
namespace {

using testing::CheckpointLevelPlan;
using testing::MissionWorld;

// A quarter is a power of two, so 3 - 17 * 0.25 gives exactly -1.25 with no rounding. A decimal
// frame such as 0.1 would drift and break the equality checks on whole seconds.
constexpr float kQuarter = 0.25f;  // a frame length that float arithmetic keeps exact

class CheckpointRace : public ::testing::Test {
  protected:
    // A plan holds the time limit in seconds, the reward and the number of checkpoints. The
    // defaults give level 0 30 s, $1,500 and three checkpoints, and level 1 20 s, $750 and two;
    // the tests' figures are worked out from these.
    explicit CheckpointRace(std::vector<CheckpointLevelPlan> levels = {{30.0f, 1500, 3}, {20.0f, 750, 2}})
        : world(std::move(levels)) {}

    void SetUp() override { world.Begin(); }

    /// Drives the car into starter `level` and presses the offer's start button.
    void StartInCar(int level) {
        // Has to come before the starter is entered, because the offer notes the vehicle in use at
        // that moment; on foot it would note the character.
        world.Drive(world.car);
        world.MovePlayerInto(*world.starters[static_cast<size_t>(level)]);
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_EQ(world.ShownScreen(), 0);
        ASSERT_TRUE(world.startButton->Click());
    }
    /// Runs the start countdown through (4.25 s of quarter frames). The level timer already runs in the
    /// frame that ends the countdown, so a quarter second of level time is gone afterwards.
    void RunCountdown() { world.Frames(17, kQuarter); }

    // Moves the player in without checking whose turn it is, so tests can also use it for a
    // checkpoint that is too early or already passed.
    void Pass(int checkpoint, int level = 0) {
        world.MovePlayerInto(
            *world.levels[static_cast<size_t>(level)]->checkpoints[static_cast<size_t>(checkpoint)]);
    }

    MissionWorld world;
};

TEST_F(CheckpointRace, StarterOffersTheLevelWithItsTexts) {
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[1]);
    EXPECT_EQ(world.ShownScreen(), 0);
    // Titles count from one while starters and selectMissionIndex count from zero, so index 1 is
    // offered as Mission 2.
    EXPECT_EQ(world.title->text, "Checkpoints Mission 2");
    EXPECT_EQ(world.rewardLine->text, "Reward: $ 750");
    EXPECT_EQ(world.description->text, "Drive through the checkpoints before time runs out!");
    EXPECT_EQ(world.hub->missionTypeSelected, "checkpoint");
    EXPECT_EQ(world.hub->missionGroupSelected, MissionWorld::kCheckpointGroup);
    EXPECT_EQ(world.manager->selectMissionIndex, 1);
    EXPECT_EQ(world.hub->MissionUsedVehicle, world.car);
    EXPECT_EQ(world.hub->MissiondrivingCarType, "normalCar");
    EXPECT_TRUE(world.engine.log().Contains("Checking Mission"));
    EXPECT_EQ(world.PlayCount(world.starterCue), 1);
    // Staying in the volume does not offer again.
    world.Frames(30);
    EXPECT_EQ(world.PlayCount(world.starterCue), 1);
}

// Follows one level from start to payment. The order matters: the save record is checked on the
// finished screen, before GetReward, and the money after it.
TEST_F(CheckpointRace, ALevelPlayedThroughIsRecordedAtOncePaidAndItsStarterHidden) {
    StartInCar(0);
    EXPECT_TRUE(world.hub->inMission);
    EXPECT_EQ(world.ShownScreen(), 1);
    EXPECT_EQ(world.rewardButton->text, "$ 1,500");
    EXPECT_EQ(world.doubleRewardButton->text, "$ 3,000");
    EXPECT_EQ(world.goalIcon->sprite, world.checkpointSprite);
    // The level time is filled at the start but does not run during the countdown, so it still
    // reads the full 30 s here.
    EXPECT_FLOAT_EQ(world.manager->currentLevelTime, 30.0f);
    // Only this kind's container is on, the call interfaces are closed, the starters hidden.
    for (int i = 0; i < MissionWorld::kContainers; ++i)
        EXPECT_EQ(world.containers[static_cast<size_t>(i)]->activeSelf(), i == MissionWorld::kCheckpointGroup)
            << i;
    EXPECT_FALSE(world.taxiCallUi->activeSelf());
    EXPECT_FALSE(world.policeCallUi->activeSelf());
    for (GameObject* starter : world.starters) EXPECT_FALSE(starter->activeSelf());
    // The car stands frozen at the level's start.
    const Transform& start = world.levels[0]->startingPoint->transform();
    EXPECT_EQ(world.car->transform().position(), start.position());
    EXPECT_NEAR(YawOf(world.car->transform().rotation()), 90.0f, 1e-3f);
    EXPECT_TRUE(world.Frozen(*world.car));
    EXPECT_FALSE(world.car->GetComponent<CarDriving>()->enabled());
    EXPECT_FALSE(world.car->GetComponent<AiDriving>()->enabled());
    EXPECT_FALSE(world.vehicleControls->activeSelf());
    EXPECT_TRUE(world.hub->InOutOfCarFrozen);

    RunCountdown();
    EXPECT_EQ(world.ShownScreen(), 2);
    EXPECT_TRUE(world.manager->counting);
    EXPECT_TRUE(world.arrow->activeSelf());
    EXPECT_FALSE(world.Frozen(*world.car));
    EXPECT_TRUE(world.car->GetComponent<CarDriving>()->enabled());
    EXPECT_TRUE(world.vehicleControls->activeSelf());
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_EQ(world.goal->text, "0 / 3");

    CheckPointMission& level = *world.levels[0];
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE("checkpoint " + std::to_string(c));
        // Every checkpoint is visible; only the current one can be passed and is on the navigation display.
        for (int i = 0; i < 3; ++i) {
            GameObject& cp = *level.checkpoints[static_cast<size_t>(i)];
            EXPECT_TRUE(cp.activeSelf());
            // The later checkpoints have their colliders off, which is why entering one out of
            // turn below leaves checkPointIndex alone.
            EXPECT_EQ(cp.GetComponent<BoxCollider>()->enabled(), i == c) << i;
            EXPECT_EQ(cp.GetComponent<WaypointMarker>()->visibleOnDisplay(), i == c) << i;
            EXPECT_EQ(level.checkpointsSprites[static_cast<size_t>(i)]->color,
                      i == c ? level.activeCheckpointColor : level.disabledCheckpointColor);
        }
        if (c + 1 < 3) {
            Pass(c + 1);  // a later checkpoint first: nothing
            EXPECT_EQ(level.checkPointIndex, c);
        }
        Pass(c);
        EXPECT_EQ(world.PlayCount(world.checkpointCue), c + 1);
        if (c + 1 < 3) {
            EXPECT_EQ(world.goal->text, std::to_string(c + 1) + " / 3");
        }
        if (c == 0) {
            Pass(0);  // the same checkpoint again: it no longer counts
            EXPECT_EQ(level.checkPointIndex, 1);
            EXPECT_EQ(world.PlayCount(world.checkpointCue), 1);
        }
    }

    // Finished: recorded in the save record before any reward, time stopped, all checkpoints hidden.
    EXPECT_EQ(world.ShownScreen(), 3);
    EXPECT_EQ((*world.saves->state.checkpointsMissionsList)[0], 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(world.arrow->activeSelf());
    EXPECT_EQ(world.goal->text, "3 / 3");
    for (GameObject* cp : level.checkpoints) EXPECT_FALSE(cp->activeSelf());
    // Sixty frames are stepped after this reading; the text must not change, since the time scale
    // is 0.
    const std::string timerAtFinish = world.timer->text;
    world.Frames(60);
    EXPECT_EQ(world.timer->text, timerAtFinish);  // the clock stands still on the finished screen

    world.hub->GetReward();
    EXPECT_EQ(world.saves->state.money, 1500);
    EXPECT_EQ(world.moneyText->text, "$ 1,500");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_EQ(world.ShownScreen(), -1);
    EXPECT_FALSE(world.levels[0]->gameObject().activeSelf());
    EXPECT_FALSE(world.starters[0]->activeSelf());
    // Finishing level 0 hides its own starter for good, while the starter of the unfinished level
    // comes back with the end of the mission.
    EXPECT_TRUE(world.starters[1]->activeSelf());
    for (GameObject* container : world.containers) EXPECT_TRUE(container->activeSelf());
}

// One world at a time: the scene singletons are process-wide.
TEST(CheckpointRaceReward, RewardAndDoubleRewardPayOnceAndTwice) {
    struct Case {
        const char* name;
        // A pointer to the hub's paying method lets both buttons' actions run through the same
        // sequence. For the 750 level the plain reward pays 750 and the double one 1500.
        void (AllMissionsManager::*pay)();
        int32_t paid;
    };
    const Case cases[] = {{"reward", &AllMissionsManager::GetReward, 750},
                          {"double reward", &AllMissionsManager::GetDoubleReward, 1500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionWorld w;
        w.Begin();
        w.Drive(w.car);
        w.MovePlayerInto(*w.starters[1]);
        w.startButton->Click();
        w.Frames(17, kQuarter);
        // The list is walked in order because a checkpoint counts only when its turn has come; the
        // last one brings up the finished screen.
        for (GameObject* cp : w.levels[1]->checkpoints) w.MovePlayerInto(*cp);
        ASSERT_EQ(w.ShownScreen(), 3);
        (w.hub->*c.pay)();
        EXPECT_EQ(w.saves->state.money, c.paid);
        EXPECT_EQ((*w.manager->missionFinished)[1], 1);
        EXPECT_EQ((*w.saves->state.checkpointsMissionsList)[1], 1);
        EXPECT_FALSE(w.starters[1]->activeSelf());
        EXPECT_TRUE(w.starters[0]->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(w.hub->inMission);
        // The finished screen is gone with the mission: nothing is left to pay a second time.
        EXPECT_EQ(w.ShownScreen(), -1);
    }
}

// The scene going (a restart, another scene, the game's end) while an ending is on the screen: a finished
// level, already recorded, is paid its plain reward once; a failed level, a running one or one whose reward
// was taken pays nothing more.
TEST(CheckpointRaceLeft, TheSceneGoingPaysAFinishedLevelsWaitingRewardOnce) {
    enum class Ending { Finished, Failed, Running, Paid };
    for (Ending ending : {Ending::Finished, Ending::Failed, Ending::Running, Ending::Paid}) {
        SCOPED_TRACE(static_cast<int>(ending));
        // One level with a single checkpoint, so that one move finishes it and the four endings
        // differ only in the steps below.
        MissionWorld world({{20.0f, 750, 1}});
        world.Begin();
        // The save object has to outlive the scene, as its money and mission list are read after
        // Unload.
        world.engine.DontDestroyOnLoad(world.saves->gameObject());  // as the game's save manager
        world.Drive(world.car);
        world.MovePlayerInto(*world.starters[0]);
        ASSERT_TRUE(world.startButton->Click());
        world.Frames(17, kQuarter);
        // The countdown's last frame leaves 19.75 s, and 90 quarter frames are 22.5 s, so the
        // level has certainly timed out.
        if (ending == Ending::Failed) world.Frames(90, kQuarter);
        if (ending == Ending::Finished || ending == Ending::Paid)
            world.MovePlayerInto(*world.levels[0]->checkpoints[0]);
        if (ending == Ending::Paid) world.hub->GetReward();
        // Read after GetReward, so in the Paid case it already includes the 750 and unloading must
        // add nothing. In the Finished case it does not yet, and unloading has to add 750.
        const int32_t money = world.saves->state.money;
        world.engine.activeScene().Unload();
        EXPECT_EQ(world.saves->state.money, money + (ending == Ending::Finished ? 750 : 0));
        // The record depends on the level being finished, not on the reward being taken, so both
        // cases expect a 1.
        const bool recorded = ending == Ending::Finished || ending == Ending::Paid;
        EXPECT_EQ(world.saves->state.checkpointsMissionsList->at(0), recorded ? 1 : 0);
    }
}

TEST_F(CheckpointRace, CountdownTextsFrameByFrameKeepTheFigureOnExactBoundaries) {
    StartInCar(0);
    struct Frame {
        float value;       // countingDownDelay after the frame
        const char* text;  // countDownTimer after the frame
        int screen;
    };
    // Quarter frames land exactly on 2, 1, 0 and -1, which keep the previous figure.
    const Frame frames[] = {
        {2.75f, "3", 1},  {2.5f, "3", 1},    {2.25f, "3", 1},   {2.0f, "3", 1},   {1.75f, "2", 1},
        {1.5f, "2", 1},   {1.25f, "2", 1},   {1.0f, "2", 1},    {0.75f, "1", 1},  {0.5f, "1", 1},
        {0.25f, "1", 1},  {0.0f, "1", 1},    {-0.25f, "GO", 1}, {-0.5f, "GO", 1}, {-0.75f, "GO", 1},
        {-1.0f, "GO", 1}, {-1.25f, "GO", 2},
    };
    // The rows are successive frames counting down from 3. The figure changes once the value is
    // below a whole number: 2.0 still shows 3, and 1.75 shows 2. In the same way -1.0 still waits,
    // and -1.25, the seventeenth frame, starts the level.
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.value);
        world.engine.Step(kQuarter);
        EXPECT_EQ(world.manager->countingDownDelay, f.value);
        EXPECT_EQ(world.countdown->text, f.text);
        EXPECT_EQ(world.ShownScreen(), f.screen);
        // The controls stay frozen until the countdown has passed -1.
        EXPECT_EQ(world.Frozen(*world.car), f.screen == 1);
        EXPECT_EQ(world.hub->InOutOfCarFrozen, f.screen == 1);
    }
    EXPECT_FALSE(world.manager->isCountingDown);
    world.engine.Step(kQuarter);
    EXPECT_EQ(world.ShownScreen(), 2);  // StartAfterDelay ran once
}

TEST_F(CheckpointRace, TimeOutFailsWithTheTimerAtZeroAndMoreTimeResumesWithSixtySeconds) {
    StartInCar(1);  // 20 seconds
    RunCountdown();
    // The level starts with 20 - 0.25 = 19.75 s, and 78 quarter frames take 19.5 s. That leaves
    // exactly 0.25 s, so the single step after it lands on 0 and fails the level.
    world.Frames(78, kQuarter);
    EXPECT_EQ(world.ShownScreen(), 2);
    EXPECT_EQ(world.manager->currentLevelTime, 0.25f);
    world.engine.Step(kQuarter);
    EXPECT_EQ(world.ShownScreen(), 4);
    EXPECT_FALSE(world.manager->counting);
    EXPECT_EQ(world.manager->currentLevelTime, 0.0f);
    EXPECT_EQ(world.timer->text, "00:00:00");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(world.arrow->activeSelf());
    EXPECT_EQ(world.PlayCount(world.beep), 10);

    world.hub->GetMoreTime();
    EXPECT_EQ(world.manager->currentLevelTime, 60.0f);
    EXPECT_EQ(world.ShownScreen(), 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(world.arrow->activeSelf());
    // The beeps sound again from 10 seconds down: ten more by the next time-out.
    world.Frames(240, kQuarter);
    EXPECT_EQ(world.ShownScreen(), 4);
    EXPECT_EQ(world.PlayCount(world.beep), 20);
}

// Uses the short standard frame rather than quarters, so that a beep is noticed close to the
// moment its second is crossed.
TEST_F(CheckpointRace, TenBeepsOneAtEachWholeSecondWithTheTimerYellowBelowTen) {
    StartInCar(0);
    RunCountdown();
    std::vector<float> beepSeconds;
    int beeps = 0;
    while (world.manager->counting) {
        world.Frames(1);
        const float t = world.manager->currentLevelTime;
        if (world.PlayCount(world.beep) != beeps) {
            beeps = world.PlayCount(world.beep);
            // A beep is heard just after the time drops below a whole number, so truncating names
            // the second that has begun: a beep at about 9.98 is noted as 9, and the tenth, below
            // 1, as 0.
            beepSeconds.push_back(std::trunc(t));
        }
        if (world.manager->counting) {
            // Checked while the level still counts, which leaves out the frame of the time-out.
            // The limit is strict: exactly 10 is still white.
            EXPECT_EQ(world.timer->color, t < 10.0f ? Color::Yellow() : Color::White()) << t;
        }
    }
    EXPECT_EQ(beepSeconds, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(CheckpointRace, MissedBeepsFollowOnePerFrameAfterALongFrame) {
    // Raises the cap on a frame's delta above the 4.5 s step used below, which has to reach the
    // level timer whole to skip several beeps at once.
    world.engine.time().SetMaximumDelta(5.0f);
    StartInCar(0);
    RunCountdown();
    // 30 - 0.25 from the countdown's last frame - 17.75 gives exactly 12, still above the range of
    // the beeps.
    world.Frames(71, kQuarter);  // 18 s gone, 12 s left
    ASSERT_EQ(world.manager->currentLevelTime, 12.0f);
    std::vector<int> perFrame;
    int before = world.PlayCount(world.beep);
    world.engine.Step(4.5f);  // to 7.5 s: the beeps for 9 and 8 and 7 are due
    // Reads before it steps, so the first entry belongs to the 4.5 s frame itself and the next
    // three to the short frames after it.
    for (int i = 0; i < 4; ++i) {
        perFrame.push_back(world.PlayCount(world.beep) - before);
        before = world.PlayCount(world.beep);
        world.engine.Step(MissionWorld::kFrame);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 0}));
    // finalNumber goes down by one with a beep. Three beeps take it from 10 to 7, which is no
    // longer above the roughly 7.4 s left, so the beeps rest until the time falls below 7.
    EXPECT_EQ(world.manager->finalNumber, 7);
}

class ShortCheckpointRace : public CheckpointRace {
  protected:
    // 5 s, a reward of 100 and one checkpoint: the time limit lies below 10, so beeps are already
    // due when the level begins.
    ShortCheckpointRace() : CheckpointRace({{5.0f, 100, 1}}) {}
};

TEST_F(ShortCheckpointRace, ALevelWithLessThanTenSecondsCatchesUpOneBeepPerFrame) {
    StartInCar(0);
    world.Frames(16, kQuarter);  // the countdown stands at -1
    std::vector<int> perFrame;
    for (int i = 0; i < 8; ++i) {
        const int before = world.PlayCount(world.beep);
        // The quarter step takes the countdown from -1 to -1.25, starts the level and uses 0.25 s
        // of it, leaving 4.75 s. The short frames that follow hardly move the time, so their beeps
        // come from catching up.
        world.engine.Step(i == 0 ? kQuarter : MissionWorld::kFrame);  // the first frame starts the level
        perFrame.push_back(world.PlayCount(world.beep) - before);
    }
    // 10, 9, 8, 7, 6 and 5 are all above the time left: one beep per frame until finalNumber is below it.
    EXPECT_EQ(perFrame, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(world.manager->finalNumber, 4);
}

// Leaving does not close the offer at once but sets isCanceling, and the screen goes when the
// delay has run out. Checks on both sides of 0.5 s pin the delay down.
TEST_F(CheckpointRace, LeavingTheStarterClosesTheOfferHalfASecondLater) {
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[0]);
    world.MovePlayerAway();  // the exit is seen within these frames (0.05 s)
    EXPECT_TRUE(world.manager->isCanceling);
    world.Frames(21);  // 0.35 s more: at most 0.4 s since leaving
    EXPECT_EQ(world.ShownScreen(), 0);
    world.Frames(12);  // 0.2 s more: past 0.5 s
    EXPECT_EQ(world.ShownScreen(), -1);
    EXPECT_FALSE(world.manager->isCanceling);
}

TEST_F(CheckpointRace, ComingBackWithinTheCloseDelayKeepsTheOfferOpen) {
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[0]);
    world.MovePlayerAway();
    // 0.2 s more, so the return below comes well within the half second.
    world.Frames(12);
    world.MovePlayerInto(*world.starters[0]);
    EXPECT_FALSE(world.manager->isCanceling);
    // Two seconds, far beyond the close delay, so a pending close that survived the return would
    // show here.
    world.Frames(120);
    EXPECT_EQ(world.ShownScreen(), 0);
    // The return plays the starter's cue again although the offer never left the screen.
    EXPECT_EQ(world.PlayCount(world.starterCue), 2);
}

TEST_F(CheckpointRace, StartingWhileTheOfferClosesKeepsTheCountdownOnScreen) {
    world.Drive(world.car);
    world.MovePlayerInto(*world.starters[0]);
    world.MovePlayerAway();
    ASSERT_TRUE(world.manager->isCanceling);
    world.startButton->Click();
    // One second is longer than the close delay but shorter than the countdown. A close still
    // pending would have taken the screen away, and the countdown itself cannot have ended yet.
    world.Frames(60);
    EXPECT_EQ(world.ShownScreen(), 1);
}

TEST_F(CheckpointRace, ResetRestartsFromTheStartingPointWithFullTimeAndANewCountdown) {
    StartInCar(0);
    RunCountdown();
    Pass(0);
    // Five seconds on top of the countdown's quarter bring the timer to 24.75 s at most, so a
    // reset that kept the old time could not pass for one that restores 30.
    world.Frames(20, kQuarter);
    ASSERT_EQ(world.levels[0]->checkPointIndex, 1);
    ASSERT_LT(world.manager->currentLevelTime, 25.0f);

    // Resets in the middle of a running level, with one checkpoint passed, so that the time, the
    // index, the car's place and the freeze all have something to undo.
    world.hub->ResetMissionButton();
    EXPECT_EQ(world.ShownScreen(), 1);
    EXPECT_FALSE(world.manager->counting);
    EXPECT_TRUE(world.manager->isCountingDown);
    EXPECT_EQ(world.manager->countingDownDelay, 3.0f);
    EXPECT_EQ(world.manager->currentLevelTime, 30.0f);
    EXPECT_EQ(world.levels[0]->checkPointIndex, 0);
    EXPECT_EQ(world.car->transform().position(), world.levels[0]->startingPoint->transform().position());
    EXPECT_TRUE(world.Frozen(*world.car));
    RunCountdown();
    EXPECT_EQ(world.goal->text, "0 / 3");
    Pass(0);
    EXPECT_EQ(world.levels[0]->checkPointIndex, 1);  // checkpoint 0 counts again
}

TEST_F(CheckpointRace, ResetFromTheFailedScreenRunsTimeAgain) {
    StartInCar(1);
    RunCountdown();
    // 20.25 s against the 19.75 s left: the level fails on the 79th frame, and the two after it
    // must leave the failed screen up.
    world.Frames(81, kQuarter);
    ASSERT_EQ(world.ShownScreen(), 4);
    world.hub->ResetMissionButton();
    // The failed screen holds the time scale at 0, so the reset has to put it back to 1 before a
    // new countdown can be played.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    RunCountdown();
    EXPECT_EQ(world.ShownScreen(), 2);
    EXPECT_EQ(world.manager->currentLevelTime, 20.0f - 0.25f);
}

TEST_F(CheckpointRace, QuittingDuringTheCountdownReleasesThePlayerAndNeverStartsTheLevel) {
    StartInCar(0);
    // One second in, the countdown stands at 2 and the car is still frozen, so the quit has
    // something to release.
    world.Frames(4, kQuarter);
    world.hub->QuitMissionButton();
    EXPECT_FALSE(world.manager->isCountingDown);
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_FALSE(world.Frozen(*world.car));
    // Five seconds are more than a whole countdown takes, so one that had survived the quit would
    // have started the level by now.
    world.Frames(20, kQuarter);
    EXPECT_EQ(world.ShownScreen(), -1);
    EXPECT_FALSE(world.manager->counting);
    EXPECT_TRUE(world.starters[0]->activeSelf());
}

// Without a car the character takes the place of the mission vehicle: it is moved to the start,
// frozen and released by the same countdown.
TEST_F(CheckpointRace, TheRaceCanBeRunOnFoot) {
    world.MovePlayerInto(*world.starters[0]);
    ASSERT_EQ(world.ShownScreen(), 0);
    EXPECT_EQ(world.hub->MissionUsedVehicle, world.character);
    EXPECT_EQ(world.hub->MissiondrivingCarType, "none");
    world.startButton->Click();
    EXPECT_EQ(world.character->transform().position(),
              world.levels[0]->startingPoint->transform().position());
    EXPECT_TRUE(world.Frozen(*world.character));
    // Three components are switched off, the one for entering vehicles among them, so the player
    // cannot get into a car during the countdown.
    EXPECT_FALSE(world.character->GetComponent<CharacterUserInput>()->enabled());
    EXPECT_FALSE(world.character->GetComponent<CharacterMotion>()->enabled());
    EXPECT_FALSE(world.character->GetComponent<VehicleEntering>()->enabled());
    EXPECT_FALSE(world.playerControls->activeSelf());
    EXPECT_TRUE(world.car->activeSelf());
    RunCountdown();
    const Rigidbody& body = *world.character->GetComponent<Rigidbody>();
    EXPECT_FALSE(body.freezePosition);
    // Only the position is released. The rotation stays frozen on foot, so code that frees the
    // whole body after the countdown would break this.
    EXPECT_TRUE(body.freezeRotation);
    EXPECT_TRUE(world.character->GetComponent<CharacterUserInput>()->enabled());
    EXPECT_TRUE(world.playerControls->activeSelf());
    for (GameObject* cp : world.levels[0]->checkpoints) world.MovePlayerInto(*cp);
    EXPECT_EQ(world.ShownScreen(), 3);
}

TEST_F(CheckpointRace, ACheckpointPassedLeavesACopyOfItsEffect) {
    GameObject& spark = world.scene.CreateObject("Spark");
    // The template is inactive and stays in the scene; passing a checkpoint must add a copy and
    // not use up the template.
    spark.SetActive(false);
    for (GameObject* cp : world.levels[0]->checkpoints)
        cp->GetComponent<CheckPointMissionTrigger>()->effectUsed = &spark;
    StartInCar(0);
    RunCountdown();
    // Counted right before the pass, so that objects made by the start and the countdown do not
    // blur the difference of one.
    const size_t before = world.scene.objectCount();
    Pass(0);
    EXPECT_EQ(world.scene.objectCount(), before + 1);
    std::vector<GameObject*> sparks;
    for (GameObject* root : world.scene.rootObjects())
        if (root->name() == "Spark" && root != &spark) sparks.push_back(root);
    // The template has the same name and is left out by its address, so the one entry found is the
    // copy, placed at the scene's root.
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->transform().position(), world.levels[0]->checkpoints[0]->transform().position());
    // The copy takes the checkpoint's position but stands unrotated.
    EXPECT_EQ(sparks[0]->transform().rotation(), Quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace citydrive
