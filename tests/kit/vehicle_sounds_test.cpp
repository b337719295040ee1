// What the kit tells the game's sound about its vehicles: the horn, collisions and their speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/speed_units.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

// H goes down before the car is entered, so the first step shows that the key alone does not sound
// a vehicle the player is not in. After EnterVehicle, hornInput follows the key within one step in
// both directions.
TEST(VehicleSounds, TheHornSoundsWhileHIsHeldInTheDrivenVehicle) {
    KitWorld world;
    world.Player({0, 0, 0});
    GameObject& car = world.Car("Mine", {0, 0, 5});
    VehicleDriving& d = *car.GetComponent<VehicleDriving>();
    world.engine.input().SetKey(Key::H, true);
    world.Steps(1);
    EXPECT_FALSE(d.hornInput) << "on foot";
    world.traffic->EnterVehicle(&car);
    world.Steps(1);
    EXPECT_TRUE(d.hornInput);
    world.engine.input().SetKey(Key::H, false);
    world.Steps(1);
    EXPECT_FALSE(d.hornInput);
}

TEST(VehicleSounds, ACollisionIsCountedWithTheSpeedOfTheHit) {
    KitWorld world;
    GameObject& moving = world.Car("Moving", {0, 0, 0});
    moving.GetComponent<AiDriving>()->vehicleStatus = VehicleStatus::Player;  // the test drives
    GameObject& parked = world.Car("Parked", {0, 0, 25});
    VehicleDriving& d = *moving.GetComponent<VehicleDriving>();
    d.SetInputs(1, 0, 0);
    world.Seconds(1.0f);
    EXPECT_EQ(d.impactCount, 0);
    // Ends at the first step that counts an impact, so the checks below read the speeds of that
    // step. The bound of 150 steps ends the test if the cars never meet.
    for (int step = 0; step < 150 && d.impactCount == 0; ++step) world.Steps(1);
    EXPECT_EQ(d.impactCount, 1);
    // currentSpeed is divided by kKmhPerMps to compare both in metres per second. The other car is
    // parked, so the closing speed is about the mover's own speed.
    EXPECT_NEAR(d.lastImpactSpeed, d.currentSpeed / kKmhPerMps, 3.0f) << "closing speed at the hit";
    EXPECT_GT(d.lastImpactSpeed, 5.0f);
    EXPECT_GE(parked.GetComponent<VehicleDriving>()->impactCount, 1) << "both parties hear it";
}

TEST(VehicleSounds, TrafficHeldUpBehindSomethingStandingHonksNowAndThen) {
    KitWorld world;
    world.Player({-50, 0, -50});
    world.StraightLane();
    GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
    world.Car("Parked", {0, 0, 40});
    world.Car("Beside", {-4.5f, 0, 41});  // on the oncoming lane: no way round
    const VehicleDriving& d = *car.GetComponent<VehicleDriving>();
    int blasts = 0;
    float honking = 0.0f, firstBlastAt = -1.0f;
    bool before = false;
    for (int step = 0; step < 1000; ++step) {  // 20 s
        world.Steps(1);
        // Counts the change from silent to sounding, so a blast lasting several steps is one
        // blast.
        if (d.hornInput && !before) {
            ++blasts;
            if (firstBlastAt < 0.0f) firstBlastAt = static_cast<float>(step) * kStep;
        }
        if (d.hornInput) honking += kStep;
        before = d.hornInput;
    }
    EXPECT_GE(blasts, 2);
    EXPECT_LE(blasts, 4);
    EXPECT_GT(firstBlastAt, 4.0f) << "not while it drives up";
    // The limit grows with the count: three blasts may sound for less than 1.6 s together.
    EXPECT_LT(honking, 0.5f * static_cast<float>(blasts) + 0.1f) << "short blasts";
}

}  // namespace
}  // namespace citydrive::kittest
