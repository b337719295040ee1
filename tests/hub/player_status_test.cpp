/*
 * Moves the player between walking and vehicles and checks how the hub follows: the current player
 * object, the vehicle type, the freezing of controls and who may get in or out. The fixture begins
 * a world, and its helpers offer level 0 and run the countdown. The vehicle in use when a mission
 * is offered is remembered, and it is compared with the one in use at the start to decide what is
 * moved, hidden or placed beside it. Several tests set the hub's flags directly, so that one
 * condition can be checked at a time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/objects.h"
#include "missions/mission_test_world.h"

namespace citydrive {
namespace {

using testing::MissionWorld;

class PlayerStatus : public ::testing::Test {
  protected:
    void SetUp() override { world.Begin(); }

    // Works on foot or in a vehicle, as whatever the player currently is gets moved into the
    // starter.
    void OfferLevel0() {
        world.MovePlayerInto(*world.starters[0]);
        ASSERT_EQ(world.ShownScreen(), 0);
    }
    // 17 frames of 0.25 s are 4.25 s, which outlasts the countdown, so controls are back when this
    // returns.
    void StartAndCountDown() {
        ASSERT_TRUE(world.startButton->Click());
        world.Frames(17, 0.25f);
    }
    Vec3 StartPosition() const { return world.levels[0]->startingPoint->transform().position(); }

    MissionWorld world;
};

TEST_F(PlayerStatus, CurrentPlayerFollowsTheCameras) {
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), world.character);
    world.Drive(world.car);
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), world.car);
    EXPECT_EQ(world.hub->drivingCarType, "normalCar");
    EXPECT_TRUE(world.hub->inCar);
    // A null vehicle means getting out, so the character becomes the current player again.
    world.Drive(nullptr);
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), world.character);
    EXPECT_EQ(world.hub->drivingCarType, "none");
    EXPECT_FALSE(world.hub->inCar);
    world.Drive(world.bike);
    EXPECT_EQ(world.hub->drivingCarType, "moto");
}

TEST_F(PlayerStatus, EnteringAndLeavingAreReportedOncePerChange) {
    world.Drive(world.taxi);
    ASSERT_TRUE(world.taxiCallUi->activeSelf());
    // A second report would switch these back on.
    world.taxiCallUi->SetActive(false);
    // Switched off by hand after the entry was reported. The hub switches containers on when it
    // reports a change, so ten quiet frames prove that no second report came.
    world.containers[0]->SetActive(false);
    world.Frames(10);
    EXPECT_FALSE(world.taxiCallUi->activeSelf());
    EXPECT_FALSE(world.containers[0]->activeSelf());

    // Leaving is a change of its own and is reported at once, which turns the container on again.
    world.Drive(nullptr);
    EXPECT_TRUE(world.containers[0]->activeSelf());
    world.containers[0]->SetActive(false);
    world.Frames(10);
    EXPECT_FALSE(world.containers[0]->activeSelf());
}

// On foot the character itself counts as the mission vehicle, so starting on foot is no change of
// vehicle and the parked vehicles stay visible.
TEST_F(PlayerStatus, AMissionOfferedOnFootKeepsTheCharacterAsItsVehicle) {
    OfferLevel0();
    EXPECT_EQ(world.hub->MissionUsedVehicle, world.character);
    EXPECT_EQ(world.hub->MissiondrivingCarType, "none");
    EXPECT_FALSE(world.hub->IsPlayerInAnotherVehicle());
    StartAndCountDown();
    EXPECT_EQ(world.character->transform().position(), StartPosition());
    for (GameObject* v : {world.car, world.otherCar, world.taxi, world.bike}) EXPECT_TRUE(v->activeSelf());
    EXPECT_TRUE(world.hub->isPlayerInMissionWithSameCar());
}

TEST_F(PlayerStatus, OfferedInACarAndStartedOnFootTheCarGoesToTheStartWithTheCharacterBesideIt) {
    world.Drive(world.car);
    OfferLevel0();
    world.Drive(nullptr);
    world.MovePlayerAway();
    // Puts the empty car in a state it could not drive from. The end of the countdown has to undo
    // both settings, as checked at the end of the test.
    world.car->GetComponent<AiDriving>()->SetEnabled(false);
    world.car->GetComponent<Rigidbody>()->freezePosition = true;
    EXPECT_TRUE(world.hub->IsPlayerInAnotherVehicle());

    ASSERT_TRUE(world.startButton->Click());
    EXPECT_EQ(world.car->transform().position(), StartPosition());
    EXPECT_TRUE(world.car->activeSelf());
    // 4 units to the car's left: the car faces +x at the start, so its left is +z.
    const Vec3 beside = StartPosition() + world.car->transform().right() * -4.0f;
    EXPECT_NEAR(world.character->transform().position().x, beside.x, 1e-4f);
    EXPECT_NEAR(world.character->transform().position().z, beside.z, 1e-4f);
    // The car's right is -z at the start, so -4 times it gives +4 in z.
    EXPECT_NEAR(beside.z - StartPosition().z, 4.0f, 1e-4f);
    // The character stays frozen until the countdown ends, although the car is the vehicle of the
    // mission.
    EXPECT_TRUE(world.Frozen(*world.character));

    world.Frames(17, 0.25f);
    EXPECT_FALSE(world.car->GetComponent<Rigidbody>()->freezePosition);
    EXPECT_TRUE(world.car->GetComponent<AiDriving>()->enabled());
    EXPECT_FALSE(world.Frozen(*world.character));
}

// Only the car the mission was offered in is hidden. The one being driven at the start takes its
// place at the starting point.
TEST_F(PlayerStatus, OfferedInOneCarAndStartedInAnotherTheFirstCarIsHidden) {
    world.Drive(world.car);
    OfferLevel0();
    world.Drive(nullptr);
    world.Drive(world.otherCar);
    ASSERT_TRUE(world.startButton->Click());
    EXPECT_EQ(world.otherCar->transform().position(), StartPosition());
    EXPECT_FALSE(world.car->activeSelf());
    EXPECT_TRUE(world.otherCar->activeSelf());
}

TEST_F(PlayerStatus, MotorbikesFreezeWithTheBikeDrivingComponentEverythingElseWithTheCarDriving) {
    struct Case {
        // A pointer to a member, so one table can pick the matching vehicle out of each newly
        // built world.
        GameObject* MissionWorld::*vehicle;
        const char* type;
    };
    for (const Case& c : {Case{&MissionWorld::bike, "moto"}, Case{&MissionWorld::car, "normalCar"},
                          Case{&MissionWorld::taxi, "taxi"}}) {
        SCOPED_TRACE(c.type);
        MissionWorld w;
        w.Begin();
        GameObject& vehicle = *(w.*c.vehicle);
        w.Drive(&vehicle);
        ASSERT_EQ(w.hub->drivingCarType, c.type);
        // The vehicle is moving at 5 when the controls go, so the zero velocity below shows that
        // it is stopped and not just locked in place.
        vehicle.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
        w.hub->DisablePlayerControls();
        // A vehicle is driven by either a car or a bike component, and the bike is looked for only
        // when there is no car component.
        VehicleDriving* driving = vehicle.GetComponent<CarDriving>();
        if (driving == nullptr) driving = vehicle.GetComponent<BikeDriving>();
        ASSERT_NE(driving, nullptr);
        // Compares two truths, so it fails for a motorbike with a car component as well as for a
        // car with a bike component.
        EXPECT_EQ(std::string(c.type) == "moto", vehicle.GetComponent<BikeDriving>() == driving);
        EXPECT_FALSE(driving->enabled());
        EXPECT_FALSE(vehicle.GetComponent<AiDriving>()->enabled());
        EXPECT_TRUE(w.Frozen(vehicle));
        EXPECT_EQ(vehicle.GetComponent<Rigidbody>()->velocity(), Vec3(0, 0, 0));
        EXPECT_FALSE(w.vehicleControls->activeSelf());
        w.hub->EnablePlayerControls();
        EXPECT_TRUE(driving->enabled());
        EXPECT_TRUE(vehicle.GetComponent<AiDriving>()->enabled());
        EXPECT_FALSE(vehicle.GetComponent<Rigidbody>()->freezePosition);
        EXPECT_FALSE(vehicle.GetComponent<Rigidbody>()->freezeRotation);
        EXPECT_TRUE(w.vehicleControls->activeSelf());
    }
}

TEST_F(PlayerStatus, SameCarHoldsOutsideMissionsAndInsideOnlyInTheMissionVehicle) {
    EXPECT_TRUE(world.hub->isPlayerInMissionWithSameCar());
    world.Drive(world.car);
    OfferLevel0();
    world.startButton->Click();
    EXPECT_TRUE(world.hub->isPlayerInMissionWithSameCar());
    world.Frames(17, 0.25f);
    // Leaving during the mission makes the answer false. After quitting it is true again, although
    // the player is still on foot.
    world.Drive(nullptr);
    EXPECT_FALSE(world.hub->isPlayerInMissionWithSameCar());
    world.hub->QuitMissionButton();
    EXPECT_TRUE(world.hub->isPlayerInMissionWithSameCar());
}

// --- The gate the kit asks ----------------------------------------------------------------------------

TEST_F(PlayerStatus, TheKitAsksTheHubBeforeEnteringOrLeaving) {
    struct Case {
        bool frozen, busy;
        bool buttons, key;
    };
    // Freezing blocks the buttons but not the key, while being busy blocks both. With both set,
    // busy decides.
    const Case cases[] = {{false, false, true, true},
                          {true, false, false, true},
                          {false, true, false, false},
                          {true, true, false, false}};
    ASSERT_EQ(TrafficController::Gate(), world.hub);
    // The component through which the character gets in and out. Its requests have to agree with
    // the hub's own answers.
    auto& entering = *world.character->GetComponent<VehicleEntering>();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "frozen " << c.frozen << ", busy " << c.busy);
        world.hub->SetFreezeInOutVehicle(c.frozen);
        // Written directly, so the flag is set without the other effects of SetPlayerBusy.
        world.hub->IsPlayerBusy = c.busy;
        EXPECT_EQ(world.hub->CanEnterOrLeave(), c.buttons);
        EXPECT_EQ(world.hub->CanUseKey(), c.key);
        EXPECT_EQ(entering.RequestEnter(world.car), c.buttons);
        if (c.buttons) {
            world.Frames(70);  // the character walks to the door (at most a second)
            EXPECT_TRUE(world.traffic->IsDriving());
            // Seated: the get-in sequence is over and clears the busy flag.
            EXPECT_FALSE(world.hub->IsPlayerBusy);
            EXPECT_TRUE(world.engine.log().Contains("Setting to: False"));
            // Getting in has cleared both the busy flag and the freeze conditions of interest, so
            // they are set again before asking to leave.
            world.hub->IsPlayerBusy = c.busy;
            world.hub->SetFreezeInOutVehicle(false);
            EXPECT_TRUE(entering.RequestLeave());
            continue;
        }
        // The request to enter was refused, so the player is put in the car directly. Otherwise
        // there would be nothing to leave.
        world.traffic->EnterVehicle(world.car);
        // Set again after entering, so that the leave requests are judged under the row's own
        // conditions.
        world.hub->IsPlayerBusy = c.busy;
        world.hub->SetFreezeInOutVehicle(c.frozen);
        EXPECT_EQ(entering.RequestLeave(), c.buttons);
        // In the row that is frozen but not busy, the button is refused and the key then succeeds
        // in the same car.
        EXPECT_EQ(entering.RequestLeaveByKey(), c.key);
        // The key may already have got the player out, so leaving is asked for only when still
        // driving. The next row must begin on foot.
        if (world.traffic->IsDriving()) world.traffic->LeaveVehicle();
    }
}

TEST_F(PlayerStatus, TheCountdownFreezesEnteringAndLeaving) {
    world.Drive(world.car);
    OfferLevel0();
    world.startButton->Click();
    EXPECT_TRUE(world.hub->InOutOfCarFrozen);
    // The refusal comes from the freeze alone. The same request is accepted once 4.25 s have
    // passed and the countdown is over.
    EXPECT_FALSE(world.character->GetComponent<VehicleEntering>()->RequestLeave());
    world.Frames(17, 0.25f);
    EXPECT_FALSE(world.hub->InOutOfCarFrozen);
    EXPECT_TRUE(world.character->GetComponent<VehicleEntering>()->RequestLeave());
}

TEST(PlayerStatusWithoutKit, AHubWithoutTrafficControllerRunsAndSaysSo) {
    MissionWorld world;
    // Removed before Begin, so the hub never finds a controller during start-up.
    Destroy(&world.traffic->gameObject());
    world.Begin();
    world.Frames(5);
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), nullptr);
    EXPECT_TRUE(world.engine.log().Contains("there is no TrafficController"));
    // There is no current player here, so these calls have to get by without one. Reaching the end
    // of the test is the check.
    world.hub->DisablePlayerControls();
    world.hub->EnablePlayerControls();
    world.hub->ResetMissionVehicleState();
}

}  // namespace
}  // namespace citydrive
