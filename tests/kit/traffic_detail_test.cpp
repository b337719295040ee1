// Far traffic and pedestrians go without their bodies and come back whole: a far car keeps driving its lane,
// takes its body back at its speed near the player, a far pedestrian keeps walking, and one brought near is
// run over as before. The margin keeps those at the edge from switching back and forth.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/ground_math.h"
#include "kit/speed_units.h"
#include "kit/traffic_spawner.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

class TrafficDetailTest : public ::testing::Test {
  protected:
    KitWorld world;
    TrafficSpawner* spawner = nullptr;

    void SetUp() override {
        world.engine.random().Seed(5);
        world.CityLoop();
        world.Player({0, 0, 0});
        GameObject& s = world.scene.CreateObject("Traffic");
        spawner = &s.AddComponent<TrafficSpawner>();
        // Nothing is placed or taken away by the spawner itself: the tests put their cars and people.
        spawner->carCount = 0;
        spawner->pedestrianCount = 0;
        spawner->despawnDistance = 1000.0f;
        world.Steps(2);  // the cameras settle on the player
    }
    GameObject& TrafficCar(const Vec3& at, float heading) {
        GameObject& car = world.Car("Traffic car", at, heading, VehicleStatus::AI);
        spawner->carPool.push_back(&car);
        return car;
    }
    GameObject& Walker(const Vec3& at) {
        GameObject& p = world.Pedestrian("Walker", at);
        spawner->pedestrianPool.push_back(&p);
        return p;
    }
    static bool HasBody(const GameObject& o) {
        return o.GetComponent<Rigidbody>()->isActiveAndEnabled() &&
               o.GetComponent<Collider>()->isActiveAndEnabled();
    }
};

TEST_F(TrafficDetailTest, FarCarDrivesItsLaneWithoutABodyAndTakesItBackAtItsSpeed) {
    // On the ring's east side, heading south, well beyond the radius and out of view.
    GameObject& car = TrafficCar({100, 0, 70}, 180.0f);
    auto& ai = *car.GetComponent<AiDriving>();
    const size_t collidersWithCar = world.engine.physics().colliderCount();
    world.Seconds(4.0f);
    ASSERT_TRUE(ai.simplified());
    EXPECT_FALSE(HasBody(car));
    EXPECT_EQ(world.engine.physics().colliderCount(), collidersWithCar - 1);
    const Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, 100.0f, 0.01f) << "it left its lane";
    EXPECT_LT(p.z, 70.0f - 25.0f) << "it did not keep driving";
    EXPECT_NEAR(kit::WrapDegrees(YawOf(car.transform().rotation()) - 180.0f), 0.0f, 0.1f);
    EXPECT_NEAR(ai.currentSpeed, ai.cruisingSpeed, 0.5f);

    // The player turns up beside it: the body is back at once, moving on at the speed the car had.
    const float speed = ai.currentSpeed / kKmhPerMps;
    world.character->transform().SetPosition(p + Vec3{-20, 0, 0});
    world.Steps(kit::kSimpleEverySteps);
    ASSERT_FALSE(ai.simplified());
    EXPECT_TRUE(HasBody(car));
    const Vec3 v = car.GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, -speed, 0.5f);
    EXPECT_NEAR(v.x, 0.0f, 0.1f);
    world.Seconds(1.0f);
    EXPECT_GT(ai.currentSpeed, 0.8f * ai.cruisingSpeed) << "it did not drive on on its body";
    EXPECT_NEAR(car.transform().position().x, 100.0f, 1.0f);
}

TEST_F(TrafficDetailTest, FarPedestrianWalksOnAndIsRunOverOnceBroughtNear) {
    // On the sidewalk ring's east side, 92 m away and out of view.
    GameObject& walker = Walker({92, 0, 0});
    auto& ped = *walker.GetComponent<StreetPedestrian>();
    int calls = 0;
    ped.runOverHook = [&](StreetPedestrian&) { ++calls; };
    world.Seconds(5.0f);
    ASSERT_TRUE(ped.simplified());
    EXPECT_FALSE(HasBody(walker));
    const Vec3 p = walker.transform().position();
    EXPECT_NEAR(p.x, 92.0f, 0.01f) << "it left its sidewalk";
    EXPECT_NEAR(std::fabs(p.z), 5.0f * ped.walkSpeed, 0.2f) << "it did not keep walking";

    // Near the player it is back on its body, and a car driven into it runs it over, once.
    walker.transform().SetPosition({0, 0, 20});
    world.Steps(kit::kSimpleEverySteps);
    ASSERT_FALSE(ped.simplified());
    EXPECT_TRUE(HasBody(walker));
    ped.walkSpeed = 0.0f;
    GameObject& car = world.Car("Car", {0, 0, 12}, 0.0f, VehicleStatus::Player);
    car.GetComponent<CarDriving>()->SetEnabled(false);  // nothing brakes or drives it: a clean strike
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    world.Seconds(2.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ped.runOver);
}

struct EdgeCase {
    const char* name;
    float distance;          // metres from the player, straight south, out of the default view
    bool startsWithoutBody;  // switched off before the step
    float viewHeight;        // of the player's camera
    bool endsWithoutBody;
};

class TrafficDetailEdgeTest : public TrafficDetailTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(TrafficDetailEdgeTest, SwitchesOnlyPastTheMarginAndOutOfView) {
    const EdgeCase& c = GetParam();
    world.playerCamera->viewHeight = c.viewHeight;
    GameObject& walker = Walker({0, 0, -c.distance});
    auto& ped = *walker.GetComponent<StreetPedestrian>();
    ped.walkSpeed = 0.0f;
    if (c.startsWithoutBody) {
        ASSERT_TRUE(ped.SetSimplified(true));
    }
    world.Steps(2 * kit::kSimpleEverySteps);
    EXPECT_EQ(ped.simplified(), c.endsWithoutBody);
    EXPECT_EQ(HasBody(walker), !c.endsWithoutBody);
}

INSTANTIATE_TEST_SUITE_P(Edges, TrafficDetailEdgeTest,
                         ::testing::Values(EdgeCase{"NearGetsItsBodyBack", 65.0f, true, 60.0f, false},
                                           EdgeCase{"InTheMarginKeepsItsBody", 75.0f, false, 60.0f, false},
                                           EdgeCase{"InTheMarginStaysWithout", 75.0f, true, 60.0f, true},
                                           EdgeCase{"PastTheMarginGoesWithout", 85.0f, false, 60.0f, true},
                                           EdgeCase{"InViewKeepsItsBody", 85.0f, false, 200.0f, false},
                                           EdgeCase{"ComingIntoViewGetsItBack", 85.0f, true, 200.0f, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(TrafficDetailTest, ComesBackWholeWhenTakenAwayTakenOverOrFrozen) {
    GameObject& pooled = TrafficCar({100, 0, 70}, 180.0f);
    GameObject& chased = TrafficCar({-100, 0, -70}, 0.0f);
    GameObject& frozen = TrafficCar({-100, 0, 70}, 90.0f);
    world.Steps(kit::kSimpleEverySteps);
    auto& pooledAi = *pooled.GetComponent<AiDriving>();
    auto& chasedAi = *chased.GetComponent<AiDriving>();
    ASSERT_TRUE(pooledAi.simplified());
    ASSERT_TRUE(chasedAi.simplified());
    ASSERT_TRUE(frozen.GetComponent<AiDriving>()->simplified());

    // The game freezes a car by switching its driving off: it stands on its body, as it would near.
    frozen.GetComponent<CarDriving>()->SetEnabled(false);
    world.Steps(1);
    EXPECT_FALSE(frozen.GetComponent<AiDriving>()->simplified());
    EXPECT_TRUE(HasBody(frozen));

    // Put away far and placed again, as the spawner does with its pool.
    pooled.SetActive(false);
    pooled.SetActive(true);
    EXPECT_FALSE(pooledAi.simplified());
    EXPECT_TRUE(HasBody(pooled));
    EXPECT_FALSE(pooled.GetComponent<CarDriving>()->movedByDriver());

    // A mission takes the car over: it drives its route on its body from its next step, however far.
    chasedAi.AssignRoute({&world.Point("Route 1", {-100, 0, 0}), &world.Point("Route 2", {-100, 0, 60})});
    chasedAi.SetSpeedAndStatus(30.0f, VehicleStatus::MissionAi);
    world.Steps(1);
    EXPECT_FALSE(chasedAi.simplified());
    EXPECT_TRUE(HasBody(chased));
    world.Seconds(2.0f);
    EXPECT_FALSE(chasedAi.simplified());
    EXPECT_GT(chased.GetComponent<CarDriving>()->currentSpeed, 10.0f);
}

TEST_F(TrafficDetailTest, NoNewCarIsPlacedOnOneWithoutABody) {
    // The ring of 79..81 m holds exactly the middle street's two end nodes; a car without a body stands on
    // each. They are not in the physics world, so only the spawner's own list can tell the spots are taken.
    spawner->minSpawnDistance = 79.0f;
    spawner->maxSpawnDistance = 81.0f;
    for (float z : {80.0f, -80.0f}) {
        ASSERT_TRUE(TrafficCar({0, 0, z}, 180.0f).GetComponent<AiDriving>()->SetSimplified(true));
    }
    GameObject& waiting = world.Car("Waiting car", {0, 0, -1000}, 0.0f);
    waiting.SetActive(false);
    spawner->carPool.push_back(&waiting);
    spawner->carCount = 3;
    spawner->Refresh();
    EXPECT_FALSE(waiting.activeSelf());
    EXPECT_EQ(spawner->activeCars(), 2);
}

}  // namespace
}  // namespace citydrive::kittest
