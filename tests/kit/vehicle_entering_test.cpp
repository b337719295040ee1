// Getting in and out: the walk to the door, the seat, the cameras, the vehicle's status and the gate's
// callbacks, each exactly once; and what the gate refuses.
#include <gtest/gtest.h>

#include "kit/ground_math.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

class EnteringTest : public ::testing::Test {
  protected:
    KitWorld world;
    GameObject* car = nullptr;

    void SetUp() override {
        world.Player({-3, 0, 0});
        car = &world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::AI);
        car->GetComponent<CarComponents>()->carType = "taxi";
        world.Steps(2);
    }
    AiDriving& ai() { return *car->GetComponent<AiDriving>(); }
    bool driving() { return world.vehicleCamera->isActiveAndEnabled(); }
};

TEST_F(EnteringTest, GettingInAndOutSwitchesEverythingOnceEach) {
    EXPECT_EQ(world.entering().nearbyVehicle, car) << "found by the character itself";
    ASSERT_TRUE(world.entering().RequestEnter(nullptr));
    EXPECT_EQ(world.entering().phase(), VehicleEntering::Phase::WalkingToDoor);
    EXPECT_TRUE(ai().held()) << "the car waits for its driver";

    // Walking to the door takes between half a second and a second; nothing switches before.
    world.Seconds(0.4f);
    EXPECT_FALSE(driving());
    EXPECT_TRUE(world.character->activeSelf());
    EXPECT_EQ(world.gate.seated, 0);
    const Vec3 door = world.traffic->DoorPoint(*car);
    world.Seconds(0.7f);
    EXPECT_TRUE(driving());
    EXPECT_FALSE(world.playerCamera->isActiveAndEnabled());
    EXPECT_EQ(world.vehicleCamera->target, &car->transform());
    EXPECT_FALSE(world.character->activeSelf());
    EXPECT_EQ(ai().vehicleStatus, VehicleStatus::Player);
    EXPECT_FALSE(ai().held());
    EXPECT_EQ(world.traffic->DrivenVehicle(), car);
    EXPECT_NEAR(kit::PlanarDistance(world.character->transform().position(), door), 0.0f, 0.3f)
        << "it walked to the door";
    EXPECT_EQ(world.gate.seated, 1);
    EXPECT_EQ(world.gate.seatedIn, car);
    EXPECT_EQ(world.gate.idle, 0);

    world.Seconds(2.0f);
    EXPECT_EQ(world.gate.seated, 1) << "once";

    // Out again: the cameras switch at once, the character stands by the door, then steps away.
    ASSERT_TRUE(world.entering().RequestLeave());
    EXPECT_FALSE(driving());
    EXPECT_TRUE(world.playerCamera->isActiveAndEnabled());
    EXPECT_TRUE(world.character->activeSelf());
    EXPECT_EQ(world.playerCamera->target, &world.character->transform());
    EXPECT_EQ(ai().vehicleStatus, VehicleStatus::EmptyOn);
    EXPECT_EQ(world.gate.idle, 0) << "not idle before it has stepped out";
    world.Seconds(1.0f);
    EXPECT_EQ(world.gate.idle, 1);
    EXPECT_EQ(world.entering().phase(), VehicleEntering::Phase::Idle);
    const Vec3 out = world.traffic->ExitPoint(*car);
    EXPECT_NEAR(kit::PlanarDistance(world.character->transform().position(), out), 0.0f, 0.3f);
    EXPECT_GT(kit::PlanarDistance(world.character->transform().position(), car->transform().position()),
              2.5f);
    world.Seconds(2.0f);
    EXPECT_EQ(world.gate.idle, 1) << "once";
    EXPECT_EQ(world.gate.seated, 1);
    EXPECT_EQ(ai().vehicleStatus, VehicleStatus::EmptyOn) << "left standing";
}

TEST_F(EnteringTest, TheKeyGetsInNearAVehicleAndOutAgain) {
    world.engine.input().SetKey(Key::E, true);
    world.Steps(1);
    world.engine.input().SetKey(Key::E, false);
    world.Seconds(1.2f);
    ASSERT_TRUE(driving());
    world.engine.input().SetKey(Key::E, true);
    world.Steps(1);
    world.engine.input().SetKey(Key::E, false);
    EXPECT_FALSE(driving());
    world.Seconds(1.0f);
    EXPECT_EQ(world.gate.seated, 1);
    EXPECT_EQ(world.gate.idle, 1);
}

TEST_F(EnteringTest, WhileDrivingThePlayersControlsReachTheVehicle) {
    world.traffic->EnterVehicle(car);
    world.engine.input().SetKey(Key::W, true);
    world.engine.input().SetKey(Key::D, true);
    world.Seconds(1.0f);
    auto& d = *car->GetComponent<CarDriving>();
    EXPECT_EQ(d.throttleInput, 1.0f);
    EXPECT_EQ(d.steerInput, 1.0f);
    EXPECT_GT(car->transform().position().z, 1.0f);
    world.engine.input().SetKey(Key::W, false);
    world.engine.input().SetKey(Key::D, false);
    world.engine.input().SetKey(Key::Space, true);
    world.Seconds(2.0f);
    EXPECT_EQ(d.brakeInput, 1.0f);
    EXPECT_LT(d.currentSpeed, 0.5f);
}

struct RefusalCase {
    const char* name;
    bool frozen, busy;
    bool button, key;  // taken?
};

class GateRefusalTest : public EnteringTest, public ::testing::WithParamInterface<RefusalCase> {};

// The buttons are refused while entering and leaving are frozen or the player is busy; the leave key only
// while busy. A refused request changes nothing.
TEST_P(GateRefusalTest, TheGateDecides) {
    const RefusalCase& c = GetParam();
    world.gate.frozen = c.frozen;
    world.gate.busy = c.busy;
    EXPECT_EQ(world.entering().RequestEnter(car), c.button);
    EXPECT_EQ(world.entering().RequestEnterByKey(), false) << "one sequence at a time, or refused";
    world.Seconds(1.2f);
    EXPECT_EQ(driving(), c.button);
    EXPECT_EQ(world.gate.seated, c.button ? 1 : 0);

    if (!driving()) world.traffic->EnterVehicle(car);
    world.gate.frozen = c.frozen;
    world.gate.busy = c.busy;
    const int idle = world.gate.idle;
    EXPECT_EQ(world.entering().RequestLeave(), c.button);
    if (!c.button) {
        EXPECT_TRUE(driving());
        EXPECT_EQ(world.entering().RequestLeaveByKey(), c.key);
    }
    EXPECT_EQ(driving(), !(c.button || c.key));
    world.Seconds(1.0f);
    EXPECT_EQ(world.gate.idle, idle + ((c.button || c.key) ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Flags, GateRefusalTest,
                         ::testing::Values(RefusalCase{"Free", false, false, true, true},
                                           RefusalCase{"Frozen", true, false, false, true},
                                           RefusalCase{"Busy", false, true, false, false},
                                           RefusalCase{"FrozenAndBusy", true, true, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EnteringTest, DisabledEnteringCannotGetIn) {
    world.entering().SetEnabled(false);
    EXPECT_FALSE(world.entering().RequestEnter(car));
    world.entering().SetEnabled(true);
    world.Steps(1);
    EXPECT_TRUE(world.entering().RequestEnter(car));
}

// A car whose entry trigger is switched off (a busted chase target) cannot be got into; with the trigger on
// it can, and the car is then the player's whatever it was doing.
TEST_F(EnteringTest, EntryTriggerDecidesForMissionCars) {
    GameObject& trigger = world.scene.CreateObject("Entry", &car->transform());
    ai().entryTrigger = &trigger;
    ai().SetSpeedAndStatus(4.0f, VehicleStatus::MissionAi);
    trigger.SetActive(false);
    world.Steps(2);
    EXPECT_EQ(world.entering().nearbyVehicle, nullptr);
    EXPECT_FALSE(world.entering().RequestEnter(car));
    trigger.SetActive(true);
    world.Steps(2);
    EXPECT_EQ(world.entering().nearbyVehicle, car);
    EXPECT_TRUE(world.entering().RequestEnter(nullptr));
    world.Seconds(1.2f);
    EXPECT_EQ(ai().vehicleStatus, VehicleStatus::Player);
}

// The walk is cancelled, and the player is idle again, when the vehicle goes away meanwhile.
TEST_F(EnteringTest, VehicleGoneDuringTheWalkEndsIt) {
    ASSERT_TRUE(world.entering().RequestEnter(car));
    world.Steps(5);
    car->SetActive(false);
    world.Steps(2);
    EXPECT_EQ(world.entering().phase(), VehicleEntering::Phase::Idle);
    EXPECT_EQ(world.gate.idle, 1);
    EXPECT_EQ(world.gate.seated, 0);
    EXPECT_FALSE(driving());
    EXPECT_TRUE(world.character->GetComponent<CharacterMotion>()->enabled());
    EXPECT_FALSE(world.character->GetComponent<CharacterMotion>()->suspended());
}

// The game moving the character ends the sequence it is in: it stays where it was put, and the gate hears
// the player idle once.
TEST_F(EnteringTest, PlacedDuringASequenceTheCharacterStaysWhereItWasPut) {
    const Vec3 spot{-8, 0, 5};
    for (bool gettingOut : {false, true}) {
        SCOPED_TRACE(gettingOut ? "getting out" : "getting in");
        const int idleBefore = world.gate.idle;
        if (gettingOut) {
            world.traffic->EnterVehicle(car);
            world.Steps(2);
            ASSERT_TRUE(world.entering().RequestLeave());
            world.Steps(5);
            ASSERT_EQ(world.entering().phase(), VehicleEntering::Phase::SteppingOut);
        } else {
            ASSERT_TRUE(world.entering().RequestEnter(car));
            world.Steps(5);
            ASSERT_EQ(world.entering().phase(), VehicleEntering::Phase::WalkingToDoor);
        }
        world.entering().PlaceAt(spot);
        world.Seconds(1.5f);
        EXPECT_EQ(world.entering().phase(), VehicleEntering::Phase::Idle);
        EXPECT_NEAR(kit::PlanarDistance(world.character->transform().position(), spot), 0.0f, 0.05f);
        EXPECT_EQ(world.gate.idle, idleBefore + 1);
        EXPECT_FALSE(driving());
        EXPECT_FALSE(ai().held());
        EXPECT_FALSE(world.character->GetComponent<CharacterMotion>()->suspended());
    }
}

// Walking and running follow the axes; the character turns to face its way.
TEST_F(EnteringTest, WalksAndRunsWithTheAxes) {
    world.engine.input().SetKey(Key::A, true);  // away from the car
    world.Seconds(1.0f);
    const float walked = -3.0f - world.character->transform().position().x;
    EXPECT_NEAR(walked, 4.0f, 0.4f);
    EXPECT_NEAR(YawOf(world.character->transform().rotation()), -90.0f, 1.0f);
    world.engine.input().SetKey(Key::LeftShift, true);
    const float before = world.character->transform().position().x;
    world.Seconds(1.0f);
    EXPECT_NEAR(before - world.character->transform().position().x, 7.0f, 0.4f);
    world.engine.input().SetKey(Key::A, false);
    world.engine.input().SetKey(Key::LeftShift, false);
    world.Seconds(0.5f);
    const Vec3 at = world.character->transform().position();
    world.Seconds(0.5f);
    EXPECT_EQ(world.character->transform().position(), at);
}

}  // namespace
}  // namespace citydrive::kittest
