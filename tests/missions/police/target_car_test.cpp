/*
 * Plays police chases against the target car in a simulated world and checks how a chase begins,
 * progresses and ends. The fixture presses the request and start buttons, so its tests begin with
 * the target set up but on hold until a first ram or a direct StartChase. From then on two values
 * decide the outcome: the health, which rams take down from 40, and a progress value that moves
 * with the player's distance between -1 (busted) and 1 (escaped). A bust or a destroyed car waits
 * 3 seconds for the finished screen, while an escape quits the mission at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/call_mission_world.h"

namespace citydrive {
namespace {

using testing::CallMissionWorld;

// Each test gets a newly built world with the level already running, so health, cooldown and saved
// records do not carry over from one test to the next.
class Chase : public ::testing::Test {
  protected:
    Chase() : world({{"chase", 60.0f, 3000, 1}}) {}

    void SetUp() override {
        // The player sits in the police car before the offer is requested and accepted, and the
        // closing frame lets the world update once before a test reads it. A click that fails ends
        // SetUp, and the test body is then skipped.
        world.Begin();
        world.Drive(world.policeCar);
        ASSERT_TRUE(world.policeUi.requestButton->Click());
        ASSERT_TRUE(world.policeUi.startButton->Click());
        world.Frames(1);
    }

    PoliceMission& Level() { return *world.policeLevels[0]; }
    TargetCar& Target() { return *world.target; }
    Vec3 TargetPosition() const { return world.targetObject->transform().position(); }

    /// Keeps the target standing where it is (a cruising speed of 0), so distances stay as placed.
    void HoldTarget() {
        // Both values have to go: the cruising speed is what the driver aims for, and the velocity
        // is the motion the body already has.
        world.targetDriver->cruisingSpeed = 0.0f;
        world.targetObject->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    }
    /// Puts the police car `distance` units beside the standing target, standing too.
    void PlacePlayerAt(float distance) {
        // The target is stopped before its position is read, so the offset along x is still the
        // real distance when frames run afterwards.
        HoldTarget();
        GameObject* player = AllMissionsManager::CurrentPlayer();
        player->transform().SetPosition(TargetPosition() + Vec3{distance, 0, 0});
        player->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    }

    /// A ram by the player's car at `speed` km/h, as the physics reports a touch.
    void Ram(float speed) {
        // The speed is written only if the player object has a CarDriving, so a ram on foot
        // carries none. Calling OnCollisionEnter directly leaves both cars where they stand, which
        // keeps the distance out of the result.
        GameObject* player = AllMissionsManager::CurrentPlayer();
        if (auto* driving = player->GetComponent<CarDriving>()) driving->currentSpeed = speed;
        Collision touch;
        touch.collider = player->GetComponent<BoxCollider>();
        Target().OnCollisionEnter(touch);
    }
    /// The finished screen shows within `seconds` (physics steps make the 3 seconds end on a step).
    bool FinishedScreenWithin(float seconds) {
        return world.FramesUntil([&] { return world.policeUi.Shown() == 3; }, seconds);
    }
    /// Physics time for the ram cooldown to pass.
    void AfterCooldown() { world.Frames(36); }

    CallMissionWorld world;
};

TEST_F(Chase, StartingTheLevelSetsTheTargetUpAtItsStart) {
    EXPECT_TRUE(Target().enabled());
    ASSERT_TRUE(world.targetObject->activeSelf());
    const Transform& start = Level().startingPoint->transform();
    EXPECT_EQ(Target().originalPosition, start.position());
    EXPECT_NEAR(glm::distance(TargetPosition(), start.position()), 0.0f, 1e-3f);
    EXPECT_NEAR(YawOf(world.targetObject->transform().rotation()), 90.0f, 1e-3f);
    EXPECT_EQ(world.targetDriver->route, Level().MissionAiWaypoints);
    EXPECT_EQ(world.targetDriver->currentWaypoint, 0);
    EXPECT_EQ(world.targetDriver->vehicleStatus, VehicleStatus::MissionAi);
    EXPECT_FLOAT_EQ(world.targetDriver->cruisingSpeed, 55.0f);  // the level's speed, not missionVehicleSpeed
    // The driver already has its route and speed here, but the chase itself is still on hold; only
    // the first ram or StartChase sets missionStarted.
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::OnHold);
    EXPECT_FALSE(Target().missionStarted);
    EXPECT_FLOAT_EQ(Target().currentHealth, 40.0f);
    EXPECT_TRUE(Target().isHittingPossible);
    EXPECT_TRUE(world.targetEntry->activeSelf());
    EXPECT_TRUE(Target().healthBarContainer->activeSelf());
    EXPECT_EQ(world.healthBar->color, Target().healthbarFull);
    EXPECT_TRUE(world.bustedBarContainer->activeSelf());
    EXPECT_TRUE(world.bustedBarUi->activeSelf());
    EXPECT_FALSE(world.smoke1->activeSelf());
    EXPECT_EQ(world.policeUi.goal->text, "Bust the target!");
    // The level time runs from the press.
    EXPECT_TRUE(world.police->counting);
    // SetUp ran one frame after the press, so the clock must already be under its 60 seconds.
    EXPECT_LT(world.police->currentLevelTime, 60.0f);
    // Waiting for the first ram: no progress however far the player is.
    world.Frames(60);
    EXPECT_FLOAT_EQ(Target().bustingProgressSpeed, 0.0f);
}

// The cases sit on both sides of the limits at 10, 30, 50 and 100, and a limit belongs to the
// higher band: 29.99 costs 5, 30 costs 10. Above 100 the damage stops growing, as 250 shows.
TEST(TargetCarDamage, RamDamageByThePlayersSpeed) {
    const struct {
        float speed;
        int32_t damage;
    } cases[] = {{0.0f, 0},   {9.99f, 0},  {10.0f, 5},   {29.99f, 5},  {30.0f, 10}, {49.9f, 10},
                 {50.0f, 15}, {70.0f, 20}, {99.99f, 20}, {100.0f, 25}, {250.0f, 25}};
    for (const auto& c : cases) EXPECT_EQ(TargetCar::RamDamage(c.speed), c.damage) << c.speed;
}

// The health runs 40, 40, 35, 25, 0: the counted rams at 9.99, 10, 30 and 100 km/h take 0, 5, 10
// and 25.
TEST_F(Chase, RamsAtTheTableBoundariesDestroyTheTarget) {
    PlacePlayerAt(20.0f);  // the neutral band: no progress either way
    Ram(9.99f);
    EXPECT_FLOAT_EQ(Target().currentHealth, 40.0f);
    EXPECT_TRUE(Target().missionStarted);  // the first ram starts the chase, whatever its damage
    // Rams are spaced by 36 frames, 0.6 seconds at 60 frames a second, because one that follows a
    // hit too soon is ignored.
    AfterCooldown();
    Ram(10.0f);
    EXPECT_FLOAT_EQ(Target().currentHealth, 35.0f);
    Ram(100.0f);  // within the cooldown: nothing
    EXPECT_FLOAT_EQ(Target().currentHealth, 35.0f);
    AfterCooldown();
    // 35 / 40 is 0.875, still the full colour. The next ram leaves 25 / 40, or 0.625, which is
    // under 0.75 but well above the share where smoke begins.
    EXPECT_EQ(world.healthBar->color, Target().healthbarFull);
    Ram(30.0f);
    EXPECT_FLOAT_EQ(Target().currentHealth, 25.0f);
    EXPECT_EQ(world.healthBar->color, Target().healthbar75perc);
    EXPECT_FALSE(world.smoke1->activeSelf());
    // The colour is checked straight after the hit, while the bar's width is given one frame to
    // follow.
    world.Frames(1);
    EXPECT_FLOAT_EQ(Target().carHealthBar->localScale().x, 25.0f / 40.0f);
    AfterCooldown();
    ASSERT_TRUE(world.police->counting);

    // No frame runs between this ram and the checks after it, so breaking the car, stopping the
    // clock and hiding the screen must all happen inside the collision call.
    Ram(100.0f);
    EXPECT_FLOAT_EQ(Target().currentHealth, 0.0f);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::Broken);
    EXPECT_EQ(world.targetDriver->vehicleStatus, VehicleStatus::EmptyOn);
    EXPECT_EQ(world.healthBar->color, Target().healthbar10perc);
    EXPECT_TRUE(world.smoke1->activeSelf());
    EXPECT_TRUE(world.smoke2->activeSelf());
    EXPECT_TRUE(world.Notified("target destroyed!"));
    EXPECT_EQ(world.PlayCount(world.policeSound), 1);
    EXPECT_TRUE(Target().isFinishingLevel);
    EXPECT_FALSE(world.police->counting);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_FALSE(world.policeUi.arrow->activeSelf());
    EXPECT_FALSE(world.bustedBarContainer->activeSelf());

    // After 2.75 seconds the screen must still be absent and within 0.3 more it must show, which
    // pins the delay to between 2.75 and about 3.05 seconds.
    world.engine.RunFor(2.75f);  // the 3 seconds run in physics steps
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_TRUE(FinishedScreenWithin(0.3f));
    // The level is already recorded when the finished screen shows; the money arrives with
    // GetReward.
    EXPECT_EQ((*world.saves->state.policeMissionsList)[0], 1);
    EXPECT_FALSE(world.targetObject->activeSelf());
    EXPECT_EQ(world.targetDriver->vehicleStatus, VehicleStatus::EmptyOff);
    EXPECT_FLOAT_EQ(world.targetDriver->cruisingSpeed, Target().normalVehicleSpeed);
    world.hub->GetReward();
    EXPECT_EQ(world.saves->state.money, 3000);
}

TEST_F(Chase, ARamThroughThePhysicsCountsByTheCarsSpeed) {
    HoldTarget();
    GameObject* player = AllMissionsManager::CurrentPlayer();
    // The car starts 8 units away on the -x side and faces +x, so it drives into the target by
    // itself. Its 36 km/h lies in the band from 30 to under 50, so the touch takes 10 and leaves
    // 30.
    player->transform().SetPositionAndRotation(TargetPosition() + Vec3{-8, 0, 0}, YawDegrees(90.0f));
    player->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});  // 36 km/h
    ASSERT_TRUE(world.FramesUntil([&] { return Target().currentHealth < 40.0f; }, 2.0f));
    EXPECT_FLOAT_EQ(Target().currentHealth, 30.0f);
    EXPECT_TRUE(Target().missionStarted);
    EXPECT_FALSE(Target().isHittingPossible);
}

TEST_F(Chase, ARamOnFootDoesNoDamageButStartsTheChase) {
    world.Drive(nullptr);
    // In a car 120 km/h would take 25. Here the damage is 0, yet the touch still starts the chase,
    // so starting must not depend on lost health.
    Ram(120.0f);
    EXPECT_FLOAT_EQ(Target().currentHealth, 40.0f);
    EXPECT_TRUE(Target().missionStarted);
}

TEST_F(Chase, HealthBarColoursAndSmokeFollowTheHealthShare) {
    const struct {
        int32_t damage;
        // A pointer to member lets the table name a colour that is read from the live target
        // later, in place of a copied value.
        Color TargetCar::*colour;
        bool smoke1, smoke2;
    } cases[] = {
        {10, &TargetCar::healthbarFull, false, false},    // 0.75
        {11, &TargetCar::healthbar75perc, false, false},  // 0.725
        {20, &TargetCar::healthbar75perc, false, false},  // 0.5
        {24, &TargetCar::healthbar50perc, false, false},  // 0.4
        {25, &TargetCar::healthbar50perc, true, false},   // 0.375
        {30, &TargetCar::healthbar50perc, true, false},   // 0.25
        {32, &TargetCar::healthbar25perc, true, false},   // 0.2
        {33, &TargetCar::healthbar25perc, true, true},    // 0.175
        {36, &TargetCar::healthbar25perc, true, true},    // 0.1
        {37, &TargetCar::healthbar10perc, true, true},    // 0.075
    };
    // A share exactly on a limit keeps the better state: 0.75, 0.5, 0.25 and 0.1 stay in the upper
    // colour, 0.4 shows no smoke and 0.2 no second smoke. The largest damage, 37, leaves 3 health,
    // so no case ends the level.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        // Setting the target up again restores the 40 health and must also clear the smoke of the
        // case before; without it the damages would add up.
        Target().SetupTarget(Level().MissionAiWaypoints);
        EXPECT_FALSE(world.smoke1->activeSelf());
        // GetDamage is called directly because the table needs amounts such as 11 or 37, which no
        // ram gives.
        Target().GetDamage(c.damage);
        EXPECT_EQ(world.healthBar->color, Target().*c.colour);
        EXPECT_EQ(world.smoke1->activeSelf(), c.smoke1);
        EXPECT_EQ(world.smoke2->activeSelf(), c.smoke2);
        EXPECT_FALSE(Target().isFinishingLevel);
    }
}

TEST_F(Chase, StayingCloseToASlowTargetBustsIt) {
    // At a bustingSpeed of 20 the progress moves 0.2 a second, so a full bust or escape takes 5
    // seconds.
    Target().bustingSpeed = 20.0f;
    Target().StartChase();
    PlacePlayerAt(5.0f);
    // A target faster than the bust speed does not lose ground.
    Target().enemyVehicleBustSpeed = 0.0f;
    // A standing target is not slower than a limit of 0, so the status turns to Busting while the
    // progress stays at 0.
    world.Frames(60);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::Busting);
    EXPECT_FLOAT_EQ(Target().bustingProgressSpeed, 0.0f);
    Target().enemyVehicleBustSpeed = 20.0f;
    // 150 frames are 2.5 seconds, and 2.5 * 0.2 gives -0.5. The other half needs 2.5 seconds more,
    // hence the 2.6 allowed for the end.
    world.Frames(150);
    EXPECT_LT(Target().bustingProgressSpeed, -0.45f);
    EXPECT_GT(Target().bustingProgressSpeed, -0.55f);
    EXPECT_EQ(world.bustedBar->GetComponent<Image>()->color, Target().bustingColor);
    EXPECT_FLOAT_EQ(world.bustedBar->transform().localScale().x, Target().bustingProgressSpeed);
    ASSERT_TRUE(world.FramesUntil([&] { return Target().isFinishingLevel; }, 2.6f));
    EXPECT_FLOAT_EQ(Target().bustingProgressSpeed, -1.0f);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::Broken);
    EXPECT_EQ(world.targetDriver->vehicleStatus, VehicleStatus::EmptyOn);
    EXPECT_FALSE(world.targetEntry->activeSelf());
    EXPECT_FALSE(Target().keepVehicle);
    EXPECT_TRUE(world.Notified("Busted!"));
    EXPECT_EQ(world.PlayCount(world.policeSound), 1);
    EXPECT_EQ(world.policeUi.Shown(), -1);

    // Only the first end counts: emptying the health now breaks the car but starts no second end.
    Target().GetDamage(100);
    EXPECT_TRUE(world.Notified("Busted!"));
    EXPECT_EQ(world.PlayCount(world.policeSound), 1);
    world.engine.RunFor(2.75f);  // the 3 seconds run in physics steps
    EXPECT_TRUE(FinishedScreenWithin(0.3f));
    EXPECT_FALSE(world.targetObject->activeSelf());
}

TEST_F(Chase, StayingFarAwayWithBustingSpeed20EscapesAfterFiveSeconds) {
    Target().bustingSpeed = 20.0f;
    Target().StartChase();
    PlacePlayerAt(100.0f);
    // 4.9 * 0.2 is 0.98, just short of an escape; the further 0.2 seconds carry it past 1.
    world.engine.RunFor(4.9f);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::Escaping);
    EXPECT_GT(Target().bustingProgressSpeed, 0.95f);
    EXPECT_TRUE(world.hub->inMission);
    EXPECT_EQ(world.bustedBar->GetComponent<Image>()->color, Target().escapingColor);
    world.engine.RunFor(0.2f);
    EXPECT_TRUE(world.Notified("Target has escaped!"));
    EXPECT_EQ(world.PlayCount(world.policeSound), 0);
    // Quit without a finished or failed screen, and nothing recorded.
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ((*world.saves->state.policeMissionsList)[0], 0);
    EXPECT_FALSE(world.targetObject->activeSelf());
    EXPECT_FALSE(world.bustedBarUi->activeSelf());
    EXPECT_FALSE(Target().missionStarted);
}

TEST_F(Chase, TheNeutralBandLetsTheProgressSinkBackAtTheSameRate) {
    Target().bustingSpeed = 20.0f;
    Target().StartChase();
    PlacePlayerAt(100.0f);
    world.engine.RunFor(2.5f);
    const float gained = Target().bustingProgressSpeed;
    EXPECT_NEAR(gained, 0.5f, 0.01f);
    PlacePlayerAt(20.0f);
    // Half the time at the same rate gives back half the gain: 1.25 * 0.2 is 0.25 of the 0.5.
    world.engine.RunFor(1.25f);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::NutralRange);
    EXPECT_NEAR(Target().bustingProgressSpeed, gained / 2.0f, 0.01f);
    EXPECT_EQ(world.bustedBar->GetComponent<Image>()->color, Target().escapingColor);
    // 1.5 seconds could take 0.3 but only about 0.25 is left, so the progress must stop at 0 and
    // not slide on towards a bust. At 0 the bar is back in the busting colour.
    world.engine.RunFor(1.5f);
    EXPECT_FLOAT_EQ(Target().bustingProgressSpeed, 0.0f);
    EXPECT_EQ(world.bustedBar->GetComponent<Image>()->color, Target().bustingColor);
}

TEST_F(Chase, TakingTheTargetOverFinishesAndLeavesTheCarInTheWorld) {
    world.Drive(nullptr);
    world.Frames(11 * 60);  // far more than the out-of-vehicle grace: a chase has no warning
    EXPECT_TRUE(world.hub->inMission);
    EXPECT_FALSE(world.policeUi.screens[6]->activeSelf());

    world.Drive(world.targetObject);
    world.Frames(1);
    // keepVehicle sets this end apart from a bust by distance: the target is not hidden
    // afterwards, as the player is sitting in it.
    EXPECT_TRUE(Target().keepVehicle);
    EXPECT_TRUE(Target().isFinishingLevel);
    EXPECT_TRUE(world.Notified("Busted!"));
    world.engine.RunFor(2.75f);  // the 3 seconds run in physics steps
    ASSERT_TRUE(FinishedScreenWithin(0.3f));
    // The car the player drives stays, and stays the player's.
    EXPECT_TRUE(world.targetObject->activeSelf());
    EXPECT_FALSE(Target().enabled());
    EXPECT_EQ(world.targetDriver->vehicleStatus, VehicleStatus::Player);
    world.hub->GetReward();
    EXPECT_FALSE(world.hub->inMission);
    EXPECT_TRUE(world.targetObject->activeSelf());
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), world.targetObject);
    EXPECT_EQ(world.saves->state.money, 3000);
}

TEST_F(Chase, QuittingWhileATakeOverIsFinishingEndsTheChaseThere) {
    world.Drive(nullptr);
    world.Drive(world.targetObject);
    world.Frames(2);
    ASSERT_TRUE(Target().isFinishingLevel);
    world.hub->QuitMissionButton();
    // 4 seconds outlast the 3-second delay, so a finish still pending after the quit would show
    // its screen and record the level here.
    world.engine.RunFor(4.0f);
    EXPECT_EQ(world.policeUi.Shown(), -1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ((*world.saves->state.policeMissionsList)[0], 0);
    EXPECT_TRUE(world.targetObject->activeSelf());
    EXPECT_FALSE(Target().enabled());
}

TEST_F(Chase, RestartingPutsTheTargetBackWholeAtItsStart) {
    PlacePlayerAt(20.0f);
    Ram(100.0f);
    AfterCooldown();
    // The rams take 25 and then 15, which empties the 40 health, so the reset has to undo a car
    // that is already broken.
    Ram(50.0f);
    ASSERT_TRUE(world.smoke1->activeSelf());
    world.targetObject->transform().SetPosition(TargetPosition() + Vec3{30, 0, 30});
    world.hub->ResetMissionButton();
    EXPECT_FLOAT_EQ(Target().currentHealth, 40.0f);
    EXPECT_FALSE(world.smoke1->activeSelf());
    EXPECT_FALSE(world.smoke2->activeSelf());
    EXPECT_FLOAT_EQ(Target().bustingProgressSpeed, 0.0f);
    EXPECT_FALSE(Target().missionStarted);
    EXPECT_EQ(Target().vehicleStatus, MissionVehicleStatus::OnHold);
    // No frame has run since the reset, so the position can be compared exactly.
    EXPECT_EQ(TargetPosition(), Level().startingPoint->transform().position());
}

// Begin is not called here, so the checks see the target as the world's constructor leaves it.
TEST(TargetCarWithoutPolice, AWokenTargetWithoutAPoliceManagerKeepsItsOwnPose) {
    // The test world builds its target car before any manager has started.
    CallMissionWorld world({{"chase", 60.0f, 3000, 1}});
    EXPECT_TRUE(world.engine.log().Contains("no police level yet"));
    EXPECT_EQ(world.target->originalPosition, world.targetObject->transform().position());
    // Nothing to finish or quit without a manager: the steps are skipped with a log line.
    world.target->PlayEffects("busted");
    EXPECT_TRUE(world.engine.log().Contains("no police missions manager"));
}

}  // namespace
}  // namespace citydrive
