/*
 * Plays taxi missions in a simulated world, from the request or an incoming call to the reward. A
 * fare moves through stages: the taxi halts in the pickup, a boarding sequence of 2.5 seconds
 * holds the clock and freezes the car, the destination opens, and a second sequence lets the
 * passenger out before the finished screen. The hub, the taxi manager and the level share the
 * state, so the tests check that flags, cameras, seats and screens change together. Later tests
 * cover quitting midway, the goal texts, the registered names, and how calls are offered, rejected
 * and suspended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "missions/call_mission_world.h"

namespace citydrive {
namespace {

using testing::CallMissionWorld;
using testing::ExpectRegistered;
using testing::TaxiLevelPlan;

constexpr float kFrame = CallMissionWorld::kFrame;

// Holds a world with one taxi level, by default with two goals: a pickup and a destination.
// Derived fixtures pass other levels through the constructor. SetUp stops once the player is in
// the taxi, so a test chooses whether to request a mission or wait for a call.
class TaxiFare : public ::testing::Test {
  protected:
    explicit TaxiFare(std::vector<TaxiLevelPlan> levels = {{60.0f, 900, 2, false}})
        : world({{}}, std::move(levels)) {}

    void SetUp() override {
        world.Begin();
        world.Drive(world.taxi);
    }

    // A failed ASSERT here returns only from this helper; the calling test carries on with its
    // next line.
    void RequestAndStart() {
        ASSERT_TRUE(world.taxiUi.requestButton->Click());
        ASSERT_EQ(world.taxiUi.Shown(), 0);
        ASSERT_TRUE(world.taxiUi.startButton->Click());
    }

    TaxiMission& Level() { return *world.taxiLevels[0]; }
    GameObject& Goal(int g) { return *Level().checkpoints[static_cast<size_t>(g)]; }
    GameObject& Fare() { return *Level().pedestrains[0]; }
    PedestrianController& Figure(GameObject& o) { return *o.GetComponent<PedestrianController>(); }
    // The figure that gets out belongs to the trigger of goal 1, so this fits levels whose
    // destination is goal 1.
    GameObject& DropFigure() { return *Goal(1).GetComponent<TaxiMissionTrigger>()->pedestrian; }
    TextureRef SkinOf(GameObject& figure) {
        return Figure(figure).passangerMat->GetComponent<Renderer>()->material.GetTexture("_MainTex");
    }
    // The local rotation leaves out the taxi's own heading, so a closed door reads 0 wherever the
    // car points.
    float DoorYaw() const { return YawOf(world.taxiDoor->localRotation()); }
    // Boarding and getting off have separate flags; a sequence is over only when both are clear.
    bool Busy() const {
        return world.taxiManager->isBusyWithPedestrians || world.taxiManager->isBusyWithpedestriansGettingOff;
    }

    /// Picks the fare up at goal 0 and runs the boarding through.
    void Board() {
        world.StopIn(Goal(0), 0.0f, 2);
        ASSERT_TRUE(world.taxiManager->isBusyWithPedestrians);
        world.Frames(155);
        ASSERT_FALSE(Busy());
    }

    CallMissionWorld world;
};

TEST_F(TaxiFare, AFareEndToEnd) {
    RequestAndStart();
    EXPECT_EQ(world.taxiUi.title->text, "Taxi Mission");
    EXPECT_EQ(world.taxiUi.description->text, "fare 0");
    // No countdown, no freeze: the fare runs from the press.
    EXPECT_EQ(world.taxiUi.Shown(), 2);
    EXPECT_TRUE(world.taxiManager->counting);
    EXPECT_FALSE(world.Frozen(*world.taxi));
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_TRUE(Fare().activeSelf());
    EXPECT_EQ(Figure(Fare()).currentAnimtion, "idle");
    EXPECT_EQ(SkinOf(Fare()), world.skins[1]);  // each run dresses the fare in the next skin
    world.Frames(1);
    EXPECT_EQ(world.taxiUi.goal->text, "Pickup the Passanger!");
    EXPECT_EQ(world.taxiUi.goalIcon->sprite, world.taxiManager->missionCheckpointSprite);
    EXPECT_TRUE(Goal(0).activeSelf());
    EXPECT_FALSE(Goal(1).activeSelf());

    // Too fast inside the pickup: nothing. At speed 1: the fare comes.
    world.StopIn(Goal(0), 3.0f, 3);
    // The same goal is tried at speed 3 and then at speed 1, so the speed alone makes the
    // difference.
    EXPECT_FALSE(Busy());
    world.StopIn(Goal(0), 1.0f, 2);
    ASSERT_TRUE(world.taxiManager->isBusyWithPedestrians);
    EXPECT_TRUE(world.engine.log().Contains("pickup Here"));
    EXPECT_EQ(world.PlayCount(world.checkpointCue), 1);
    EXPECT_FALSE(Goal(0).GetComponent<TaxiMissionTrigger>()->objectsToDisableOnTrigger[0]->activeSelf());
    // During the sequence the player can neither drive nor leave the car, and the view moves from
    // the main camera to the goal's camera point. All of this has to be undone at the end, as
    // checked after the loop.
    EXPECT_TRUE(world.hub->IsPlayerBusy);
    EXPECT_FALSE(world.hub->CanEnterOrLeave());
    EXPECT_TRUE(world.Frozen(*world.taxi));
    EXPECT_FALSE(world.mainCamera->activeSelf());
    EXPECT_TRUE(world.starterCamera->activeSelf());
    EXPECT_EQ(world.starterCamera->transform().position(),
              Goal(0).GetComponent<TaxiMissionTrigger>()->cameraPoint->position());
    EXPECT_EQ(Figure(Fare()).currentAnimtion, "walk");
    EXPECT_LT(glm::distance(Fare().transform().position(), world.passengerPoint->position()), 0.1f);
    // The fare now stands at the taxi's passenger point, so the place it must return to is taken
    // from originalPosition.
    const Vec3 fareStart = Figure(Fare()).originalPosition;
    // The clock value is kept to show that the sequence costs the player no level time.
    const float held = world.taxiManager->currentLevelTime;

    // The boarding: the door opens, the fare gets in below 1 s on the clock (shown seated in the very frame
    // the walker is hidden), the door closes, and the sequence ends 2.5 s after the stop.
    int boardedFrame = -1;
    // StopIn has already used 2 frames, so 147 more make 149, one short of the 150 in 2.5 seconds:
    // the sequence must still be running on each of them.
    for (int f = 1; f <= 147; ++f) {
        world.Frames(1);
        // Exactly one of walker and seated passenger may be visible. Both at once would show the
        // fare twice, neither would make it blink out.
        ASSERT_NE(Fare().activeSelf(), world.taxiSeats[0]->activeSelf()) << "frame " << f;
        if (boardedFrame < 0 && world.taxiSeats[0]->activeSelf()) boardedFrame = f;
        if (f == 45) {
            EXPECT_NEAR(DoorYaw(), -45.0f, 1e-2f);
        }
        ASSERT_TRUE(world.taxiManager->isBusyWithPedestrians) << "frame " << f;
    }
    // With the 2 frames of StopIn, frame 59 is about 1 second after the stop; one frame either way
    // is allowed for rounding.
    EXPECT_NEAR(boardedFrame, 59, 1);
    EXPECT_FLOAT_EQ(world.taxiManager->currentLevelTime, held);
    EXPECT_EQ(world.hub->passangerAmount, 1);
    EXPECT_EQ(world.taxiSeatMeshes[0]->material.GetTexture("_MainTex"), world.skins[1]);
    EXPECT_FALSE(world.taxiSeats[1]->activeSelf());
    // The hidden walker is already back under the level at its first position, not left attached
    // to the taxi.
    EXPECT_EQ(Fare().transform().parent(), &Level().transform());
    EXPECT_LT(glm::distance(Fare().transform().position(), fareStart), 1e-3f);
    EXPECT_NEAR(DoorYaw(), 0.0f, 1e-2f);
    // The 3.5 frames allow for the sequence ending slightly after frame 149.
    EXPECT_TRUE(world.FramesUntil([&] { return !Busy(); }, 3.5f * kFrame));
    EXPECT_FALSE(world.hub->IsPlayerBusy);
    EXPECT_FALSE(world.Frozen(*world.taxi));
    EXPECT_TRUE(world.mainCamera->activeSelf());
    EXPECT_FALSE(world.starterCamera->activeSelf());
    EXPECT_TRUE(Goal(1).activeSelf());
    EXPECT_EQ(world.taxiUi.goal->text, "Drive to Destination!");
    EXPECT_EQ(world.taxiUi.goalIcon->sprite, world.destinationSprite);
    // The clock runs again once the car is released.
    EXPECT_LT(world.taxiManager->currentLevelTime, held);

    // The destination: the seated passenger is hidden in the frame the figure steps out, facing away.
    world.StopIn(Goal(1), 0.0f, 2);
    ASSERT_TRUE(world.taxiManager->isBusyWithpedestriansGettingOff);
    EXPECT_TRUE(world.engine.log().Contains("Drop Here"));
    int outFrame = -1;
    for (int f = 1; f <= 147; ++f) {
        world.Frames(1);
        // The comparison stops once the figure is out, because from then on it walks away on its
        // own and the seat stays empty.
        if (outFrame < 0) {
            ASSERT_NE(DropFigure().activeSelf(), world.taxiSeats[0]->activeSelf()) << "frame " << f;
            if (DropFigure().activeSelf()) {
                outFrame = f;
                EXPECT_EQ(Figure(DropFigure()).currentAnimtion, "walk");
                EXPECT_LT(
                    glm::distance(DropFigure().transform().position(), world.passengerPoint->position()),
                    0.1f);
                // The absolute difference accepts either sign: yaws of 90 and -90, or of 270 and
                // 90, both give 180.
                EXPECT_NEAR(std::abs(YawOf(DropFigure().transform().rotation()) -
                                     YawOf(world.passengerPoint->rotation())),
                            180.0f, 1e-2f);
            }
        }
        // The running screen stays up through the whole sequence, so the finish cannot cut the
        // scene short.
        ASSERT_EQ(world.taxiUi.Shown(), 2) << "frame " << f;
    }
    EXPECT_NEAR(outFrame, 59, 1);
    EXPECT_EQ(world.hub->passangerAmount, 0);
    EXPECT_TRUE(world.FramesUntil([&] { return world.taxiUi.Shown() == 3; }, 3.5f * kFrame));
    // Time is stopped behind the finished screen, which also halts the figure in mid-walk until
    // the reward is taken.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ((*world.saves->state.taxiMissionsList)[0], 1);

    // The figure walks on once time runs again: 4.5 units in its 3 seconds, then it is put back and hidden.
    world.hub->GetReward();
    EXPECT_EQ(world.saves->state.money, 900);
    Vec3 last = DropFigure().transform().position();
    ASSERT_TRUE(world.FramesUntil(
        [&] {
            // The position is saved only while the figure is visible, because hiding it also moves
            // it back and the end of the walk would be lost.
            if (DropFigure().activeSelf()) last = DropFigure().transform().position();
            return !DropFigure().activeSelf();
        },
        3.0f));
    EXPECT_NEAR(glm::distance(last, world.passengerPoint->position()), 4.5f, 0.05f);
    EXPECT_EQ(DropFigure().transform().position(), fareStart);
    EXPECT_EQ(DropFigure().transform().parent(), &Level().transform());
}

TEST_F(TaxiFare, QuitDuringASequenceEndsItAndHidesTheSeatedPassengers) {
    RequestAndStart();
    world.StopIn(Goal(0), 0.0f, 2);
    // With the 2 frames of StopIn this is frame 92 of about 150: the fare is seated since about
    // frame 61, but the sequence has not ended.
    world.Frames(90);
    ASSERT_TRUE(world.taxiSeats[0]->activeSelf());
    ASSERT_TRUE(world.taxiManager->isBusyWithPedestrians);
    world.hub->QuitMissionButton();
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_FALSE(Busy());
    EXPECT_FALSE(world.hub->IsPlayerBusy);
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_FALSE(world.taxiSeats[0]->activeSelf());
    // The quit has to take the seated passenger out of the count as well as out of sight.
    EXPECT_EQ(world.hub->passangerAmount, 0);
    EXPECT_FALSE(world.hub->carryingPassangers);
    EXPECT_EQ(world.taxiUi.Shown(), -1);
    EXPECT_TRUE(world.taxiUi.requestButton->gameObject().activeSelf());
    // What was left of the sequence never runs: nobody is seated or confirmed later.
    world.Frames(120);
    EXPECT_FALSE(world.taxiSeats[0]->activeSelf());
    EXPECT_EQ(world.hub->passangerAmount, 0);
    EXPECT_EQ(world.taxiUi.Shown(), -1);
}

TEST_F(TaxiFare, PlayingTheLevelAgainDressesTheFareInTheNextSkin) {
    for (size_t run = 1; run <= 3; ++run) {
        RequestAndStart();
        // The first run shows skin 1, not 0, and the remainder wraps the index round the list;
        // with three skins, run 3 would be back at skin 0.
        EXPECT_EQ(SkinOf(Fare()), world.skins[run % world.skins.size()]) << run;
        world.hub->QuitMissionButton();
        world.Frames(1);
    }
}

TEST_F(TaxiFare, LeavingTheTaxiStartsTheWarning) {
    RequestAndStart();
    world.Drive(nullptr);
    // The warning is looked for one frame after leaving, and it gives way to the running screen
    // one frame after getting back in.
    world.Frames(1);
    EXPECT_EQ(world.taxiUi.Shown(), 6);
    EXPECT_EQ(world.taxiUi.warning->text, "Get back in the Taxi to continue the mission.");
    world.Drive(world.taxi);
    world.Frames(1);
    EXPECT_EQ(world.taxiUi.Shown(), 2);
}

// A third goal gives the level a second pickup, so a text can be checked on a middle goal too.
class TaxiGoals : public TaxiFare {
  protected:
    TaxiGoals() : TaxiFare({{60.0f, 900, 3, false}}) {}
};

TEST_F(TaxiGoals, GoalTextsAndIconsForBothSets) {
    // The marker sprite and the "?" text show what a frame really writes: a text left alone would
    // still read "?", and an icon left alone is still this sprite.
    const SpriteRef unchanged = std::make_shared<Sprite>();
    const struct {
        bool inversed;
        int32_t index;
        const char* text;
        int icon;  // 0 unchanged, 1 the goal icon, 2 the destination icon
    } cases[] = {
        {false, 0, "Pickup the Passanger!", 1},
        {false, 1, "Pickup the Passanger!", 1},
        {false, 2, "Drive to Destination!", 2},
        {false, 3, "Mission Completed!", 0},
        {true, 0, "Pickup!", 0},
        {true, 1, "Pickup the Passanger!", 0},
        {true, 2, "", 0},
        {true, 3, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inversed ? "inversed " : "") + std::to_string(c.index));
        // The level's state is set directly, with no driving, so one frame is enough for each
        // case. Index 3 is one past the last of the three goals.
        Level().isInversed = c.inversed;
        Level().checkPointIndex = c.index;
        world.taxiUi.goalIcon->sprite = unchanged;
        world.taxiUi.goal->text = "?";
        world.Frames(1);
        EXPECT_EQ(world.taxiUi.goal->text, c.text);
        const SpriteRef icons[] = {unchanged, world.taxiManager->missionCheckpointSprite,
                                   world.destinationSprite};
        EXPECT_EQ(world.taxiUi.goalIcon->sprite, icons[c.icon]);
    }
}

TEST(TaxiNames, ScenesReachEveryFieldAndOperationByItsName) {
    // The names are plain strings, so the compiler does not tie them to the members: a renamed
    // member needs its entry here kept in step, unusual spelling included.
    ExpectRegistered(
        "TaxiMissionManager",
        {"missionStarters",
         "missionsList",
         "missionsTime",
         "missionReward",
         "missionScreens",
         "outOfVehicleDelay",
         "missionCheckpointSprite2",
         "rejectMissionButton",
         "inTaxiMissionButton",
         "starterCamera",
         "mainCamera",
         "isBusyWithPedestrians",
         "isBusyWithpedestriansGettingOff",
         "pedestrainGetOffTime",
         "pedIndex",
         "currentPedestrian",
         "currentTarget",
         "pedestrians",
         "minOrderWaitInSeconds",
         "maxOrderWaitInSeconds",
         "taxiWaitingOrder",
         "orderWaitingTime",
         "isShowingMissionUi",
         "isCanceledByPlayer"},
        {"PromoteMissionStart", "StartChoosenMission", "StartAfterDelay", "ReachInterestPoint",
         "ContinueAfterinterestPoint", "QuitMission", "RequestRandomMission", "CancelRandomMission",
         "ResetPedestrains", "RefreshPassangerSkin", "PreparePassangersForPickUp", "FinishLevel",
         "isAnyScreenOpen", "ShowVechileNotAllowedCheckPoint", "RemoveVehicleNotAllowedCheckPoint"});
    ExpectRegistered("TaxiMission",
                     {"checkpoints", "pedestrains", "resetPoint", "missionDescription", "isInversed",
                      "startingPoint", "startingRot", "checkPointIndex"},
                     {"ShowCheckpoint", "DisableAllcheckPoints", "ReachCheckpoint", "ConfirmCheckPoint",
                      "StartMissionPrepareration"});
    ExpectRegistered(
        "TaxiMissionTrigger",
        {"taxiMissionsManager", "taxiMission", "TriggerType", "carTypeAllowed", "objectsToDisableOnTrigger",
         "MissionID", "isTriggerActive", "cameraPoint", "pedestrian"},
        {});
}

// --- Calls ---------------------------------------------------------------------------------------------

class TaxiCalls : public TaxiFare {
  protected:
    // Screen 0 is the offer. No button is pressed here, so it has to come up by itself within the
    // given time.
    bool CallComes(float seconds) {
        return world.FramesUntil([&] { return world.taxiUi.Shown() == 0; }, seconds);
    }
};

TEST_F(TaxiCalls, AMissionEndingClearsTheSuspension) {
    ASSERT_TRUE(CallComes(CallMissionWorld::kCallWaitMax + 0.5f));
    ASSERT_TRUE(world.taxiUi.rejectButton->Click());
    // The rejected offer gets a few frames to leave the screen.
    world.Frames(7);
    EXPECT_EQ(world.taxiUi.Shown(), -1);
    // Three times the longest wait without an offer shows that rejecting suspends the calls and
    // does not just start the next wait. The request button still works meanwhile.
    EXPECT_FALSE(CallComes(3 * CallMissionWorld::kCallWaitMax));
    RequestAndStart();
    world.hub->ResetSpecialMissionStarterUI();  // as leaving another kind's starter would
    // The reset above came while the mission was running, so it is the quit that must leave
    // isCanceledByPlayer clear and let calls come again.
    world.hub->QuitMissionButton();
    EXPECT_FALSE(world.taxiManager->isCanceledByPlayer);
    EXPECT_TRUE(CallComes(CallMissionWorld::kCallWaitMax + 0.5f));
}

TEST_F(TaxiCalls, LeavingACheckpointStarterCancelsTheCallOnOffer) {
    ASSERT_TRUE(world.taxiUi.requestButton->Click());
    world.MovePlayerInto(*world.starters[0]);
    world.MovePlayerAway();
    world.Frames(10);
    EXPECT_EQ(world.taxiUi.Shown(), -1);
    // Walking out of a starter counts as the player's own refusal, so the calls are suspended as
    // well as the offer closed.
    EXPECT_TRUE(world.taxiManager->isCanceledByPlayer);
}

TEST_F(TaxiCalls, LeavingTheTaxiWithdrawsTheOffer) {
    ASSERT_TRUE(world.taxiUi.requestButton->Click());
    world.Drive(nullptr);
    world.Frames(1);
    EXPECT_EQ(world.taxiUi.Shown(), -1);
    EXPECT_FALSE(world.taxiManager->isShowingMissionUi);
    // Here the offer goes but the calls are not suspended, unlike after a rejection or after
    // leaving a starter.
    EXPECT_FALSE(world.taxiManager->isCanceledByPlayer);
}

TEST_F(TaxiCalls, LeavingATaxiStarterClosesOnlyItsOwnOffer) {
    // The player leaves the taxi before entering the police car, so the offer on screen is a
    // police one when the taxi starter is reached.
    world.Drive(nullptr);
    world.Drive(world.policeCar);
    ASSERT_TRUE(world.policeUi.requestButton->Click());
    GameObject& starter = *world.taxiManager->missionStarters[0];
    starter.SetActive(true);
    world.MovePlayerInto(starter);
    EXPECT_TRUE(world.taxiUi.screens[5]->activeSelf());
    EXPECT_EQ(world.taxiUi.notAllowed->text, "Please find a Taxi to start this mission");
    world.MovePlayerAway();
    world.Frames(10);
    EXPECT_FALSE(world.taxiUi.screens[5]->activeSelf());
    // The starter's message is closed while the police offer stays open and is not marked as
    // cancelled, so leaving must act on the taxi's own screens alone.
    EXPECT_EQ(world.policeUi.Shown(), 0);
    EXPECT_FALSE(world.police->isCanceledByPlayer);
}

}  // namespace
}  // namespace citydrive
