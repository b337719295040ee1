// The top-down driving model on a real body: speeding up to the top speed and holding it, braking to a stop,
// reversing, sliding in hard fast turns while gripping in slow ones, and the presets' differences.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/speed_units.h"
#include "kit/vehicle_handling.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

struct TopSpeedCase {
    const char* handling;  // "" = the component's own defaults
    bool bike;
};

class TopSpeedTest : public ::testing::TestWithParam<TopSpeedCase> {};

// Full throttle reaches the top speed (and stays there), the reported speed is the body's in km/h, and full
// throttle backward stops the vehicle within the braking distance its deceleration allows.
TEST_P(TopSpeedTest, ReachesTopSpeedAndBrakesToAStop) {
    KitWorld world;
    GameObject& v = GetParam().bike ? world.Bike("V", {0, 0, 0}) : world.Car("V", {0, 0, 0});
    VehicleDriving& d = *v.GetComponent<VehicleDriving>();
    if (*GetParam().handling) {
        ASSERT_TRUE(d.ApplyHandling(GetParam().handling));
    }
    v.GetComponent<AiDriving>()->vehicleStatus = VehicleStatus::Player;  // the test drives
    auto& body = *v.GetComponent<Rigidbody>();
    const float top = d.maxSpeed / kKmhPerMps;

    d.SetInputs(1, 0, 0);
    const float expectedSeconds = top / d.acceleration;  // plus drag, a little more
    world.Seconds(expectedSeconds * 0.5f);
    EXPECT_LT(d.currentSpeed, d.maxSpeed * 0.9f) << "not there at half the time";
    world.Seconds(expectedSeconds * 1.5f);
    EXPECT_NEAR(d.currentSpeed, d.maxSpeed, 0.5f);
    world.Seconds(3.0f);
    EXPECT_NEAR(d.currentSpeed, d.maxSpeed, 0.5f) << "held, not exceeded";
    EXPECT_NEAR(d.currentSpeed, glm::length(body.velocity()) * kKmhPerMps, 1e-3f);
    EXPECT_NEAR(v.transform().position().x, 0.0f, 1e-3f) << "straight ahead";

    const float startZ = v.transform().position().z;
    d.SetInputs(-1, 0, 0);
    int steps = 0;
    while (d.forwardSpeed > 0.0f && steps < 2000) {
        world.Steps(1);
        ++steps;
    }
    const float distance = v.transform().position().z - startZ;
    const float ideal = top * top / (2.0f * d.brakeDeceleration);
    EXPECT_LE(distance, ideal * 1.05f + 0.5f);
    EXPECT_GE(distance, ideal * 0.6f);
    // Throttle still held backward: once stopped it reverses, up to the reverse top speed.
    world.Seconds(6.0f);
    EXPECT_NEAR(d.forwardSpeed, -d.maxReverseSpeed / kKmhPerMps, 0.2f);
    // The brake brings it to a stop and keeps it there.
    d.SetInputs(0, 0, 1);
    world.Seconds(3.0f);
    EXPECT_NEAR(d.currentSpeed, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, TopSpeedTest,
                         ::testing::Values(TopSpeedCase{"", false}, TopSpeedCase{"", true},
                                           TopSpeedCase{"bus", false}, TopSpeedCase{"van", false},
                                           TopSpeedCase{"sports", false}),
                         [](const auto& param) {
                             return std::string(*param.param.handling ? param.param.handling
                                                                      : (param.param.bike ? "bike" : "car"));
                         });

/// Drives at `speed` m/s, then steers fully right for `seconds`; returns the largest share of the speed that
/// went sideways (the slip), and the heading turned.
struct TurnResult {
    float slip;
    float turned;
    bool skidded;
};
TurnResult FullTurn(float speed, float seconds) {
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    auto& d = *car.GetComponent<CarDriving>();
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, speed});
    d.coastDeceleration = 0.0f;
    d.airDrag = 0.0f;
    TurnResult r{0.0f, 0.0f, false};
    const float start = YawOf(car.transform().rotation());
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
        d.SetInputs(0, 1, 0);
        world.Steps(1);
        r.slip = std::max(r.slip, std::fabs(d.lateralSpeed) / std::max(0.1f, d.currentSpeed / kKmhPerMps));
        r.skidded = r.skidded || d.isSkidding;
    }
    r.turned = YawOf(car.transform().rotation()) - start;
    return r;
}

// The tyres cancel sideways motion up to their grip: a slow full turn grips, a fast one slides.
TEST(VehicleGrip, FastTurnSkidsWhereSlowTurnGrips) {
    const TurnResult slow = FullTurn(5.0f, 1.0f);
    const TurnResult fast = FullTurn(30.0f, 1.0f);
    EXPECT_FALSE(slow.skidded);
    EXPECT_LT(slow.slip, 0.02f);
    EXPECT_TRUE(fast.skidded);
    EXPECT_GT(fast.slip, 0.2f);
    EXPECT_GT(slow.turned, 30.0f) << "positive steer turns right (+z toward +x)";
    EXPECT_GT(fast.turned, 30.0f);
}

TEST(VehicleGrip, SkidLeavesTheCarOnAWiderLineThanItsHeading) {
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    auto& d = *car.GetComponent<CarDriving>();
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
    for (int i = 0; i < 25; ++i) {
        d.SetInputs(0, 1, 0);
        world.Steps(1);
    }
    // Heading turned right by ~45 degrees, but the car still moves more along +z than its nose points.
    const Vec3 v = car.GetComponent<Rigidbody>()->velocity();
    const float travel = glm::degrees(std::atan2(v.x, v.z));
    const float heading = YawOf(car.transform().rotation());
    EXPECT_GT(heading - travel, 5.0f);
}

// A bike turns tighter and speeds up quicker than a car; a bus is heavier and slower to speed up.
TEST(VehicleHandlingTest, BikesAreNimblerAndBusesHeavier) {
    auto timeTo = [](GameObject& v, KitWorld& world, float kmh) {
        auto& d = *v.GetComponent<VehicleDriving>();
        int steps = 0;
        while (d.currentSpeed < kmh && steps < 5000) {
            d.SetInputs(1, 0, 0);
            world.Steps(1);
            ++steps;
        }
        return steps;
    };
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    GameObject& bike = world.Bike("Bike", {20, 0, 0});
    bike.GetComponent<AiDriving>()->vehicleStatus = VehicleStatus::Player;
    GameObject& bus = world.Car("Bus", {40, 0, 0}, 0.0f, VehicleStatus::Player);
    ASSERT_TRUE(bus.GetComponent<CarDriving>()->ApplyHandling("bus"));
    EXPECT_EQ(bus.GetComponent<Rigidbody>()->mass, VehicleHandling::Find("bus")->mass);
    EXPECT_GT(bus.GetComponent<Rigidbody>()->mass, car.GetComponent<Rigidbody>()->mass);

    const int carSteps = timeTo(car, world, 60.0f);
    const int bikeSteps = timeTo(bike, world, 60.0f);
    const int busSteps = timeTo(bus, world, 60.0f);
    EXPECT_LT(bikeSteps, carSteps);
    EXPECT_GT(busSteps, carSteps);

    // Turn rate at the same modest speed and full steer.
    auto turnRate = [&](GameObject& v) {
        v.GetComponent<Rigidbody>()->SetVelocity(v.transform().forward() * 8.0f);
        v.GetComponent<VehicleDriving>()->SetInputs(0, 1, 0);
        world.Steps(2);
        return v.GetComponent<Rigidbody>()->angularVelocityY();
    };
    EXPECT_GT(turnRate(bike), turnRate(car));
    EXPECT_GT(turnRate(car), turnRate(bus));
}

TEST(VehicleHandlingTest, UnknownPresetKeepsTheFiguresAndSaysSo) {
    KitWorld world;
    GameObject& car = world.scene.CreateObject("Odd");
    car.AddComponent<Rigidbody>();
    auto& d = car.AddComponent<CarDriving>();
    const float top = d.maxSpeed;
    EXPECT_FALSE(d.ApplyHandling("hovercraft"));
    EXPECT_EQ(d.maxSpeed, top);
    EXPECT_TRUE(world.engine.log().Contains("handling \"hovercraft\" is not a preset"));
}

// Disabled (the game freezing the vehicle), the driving component pushes nothing: the body coasts.
TEST(VehicleDrivingSwitch, DisabledDrivingLeavesTheBodyAlone) {
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    auto& d = *car.GetComponent<CarDriving>();
    d.SetInputs(1, 1, 0);
    d.SetEnabled(false);
    EXPECT_EQ(d.throttleInput, 0.0f) << "inputs do not survive being switched off";
    world.Seconds(1.0f);
    EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0));
    d.SetEnabled(true);
    d.SetInputs(1, 0, 0);
    world.Seconds(1.0f);
    EXPECT_GT(car.transform().position().z, 1.0f);
}

}  // namespace
}  // namespace citydrive::kittest
