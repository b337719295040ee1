// AI driving on real bodies: mission routes that advance and loop, statuses that stand still, traffic that
// only ever goes on to nodes ahead, and traffic that stops behind whatever stands in its lane.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/ground_math.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

/// Counts the solid hits its object takes.
class HitCounter : public Component {
  public:
    // Counts contacts as they begin, so one long touch adds one and not one per step.
    int hits = 0;
    void OnCollisionEnter(Collision&) override { ++hits; }
};

// Records each change of waypoint over 50 s and compares the first six with one and a half rounds
// of the square.
TEST(MissionRoute, DrivesASquareAdvancingAtEachPointAndLoops) {
    KitWorld world;
    // The sides are 40 m long and the last point is where the car starts, so each leg has about
    // the same length.
    std::vector<GameObject*> square = {&world.Point("P0", {0, 0, 40}), &world.Point("P1", {40, 0, 40}),
                                       &world.Point("P2", {40, 0, 0}), &world.Point("P3", {0, 0, 0})};
    GameObject& car = world.Car("Target", {0, 0, 0}, 0.0f);
    auto& ai = *car.GetComponent<AiDriving>();
    ai.AssignRoute(square);
    ai.SetSpeedAndStatus(30.0f, VehicleStatus::MissionAi);
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_EQ(ai.cruisingSpeed, 30.0f);

    std::vector<int> order;
    // Holds the index being driven to. When the index changes, this is still the point just
    // reached.
    int last = ai.currentWaypoint;
    for (int i = 0; i < static_cast<int>(50.0f / kStep); ++i) {
        // One step at a time, so that no change is missed and the position is read right when it
        // happens.
        world.Steps(1);
        if (ai.currentWaypoint != last) {
            // It advanced because it came within its detecting distance of the point it drove to.
            const Vec3 reached = square[static_cast<size_t>(last)]->transform().position();
            // The extra 0.5 m allows for the distance covered within the step that made the
            // change.
            EXPECT_LE(kit::PlanarDistance(car.transform().position(), reached), ai.detectingDistance + 0.5f);
            order.push_back(ai.currentWaypoint);
            last = ai.currentWaypoint;
        }
    }
    // 30 km/h is about 8.3 m/s, or some 415 m in 50 s. Six advances need at most 240 m, which
    // leaves room for starting up and slowing in turns.
    ASSERT_GE(order.size(), 6u) << "two laps in 50 s at 30 km/h";
    const std::vector<int> expected = {1, 2, 3, 0, 1, 2};
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 6), expected);
    EXPECT_NEAR(ai.currentSpeed, 30.0f, 6.0f);

    // Both calls change the index at once, without a simulation step in between.
    ai.Restart();
    EXPECT_EQ(ai.currentWaypoint, 0);
    ai.AdvanceToNextWaypoint();
    EXPECT_EQ(ai.currentWaypoint, 1);
}

TEST(MissionRoute, OutOfRangeIndexStartsAgainAtTheFirstPoint) {
    KitWorld world;
    GameObject& car = world.Car("Target", {0, 0, 0}, 0.0f, VehicleStatus::MissionAi);
    auto& ai = *car.GetComponent<AiDriving>();
    ai.route = {&world.Point("A", {0, 0, 50}), &world.Point("B", {50, 0, 50})};
    // The route has two points, so the valid indices are 0 and 1. The car must fall back to 0,
    // report it and still drive off.
    ai.currentWaypoint = 7;
    world.Seconds(1.0f);
    EXPECT_EQ(ai.currentWaypoint, 0);
    EXPECT_TRUE(world.engine.log().Contains("currentWaypoint 7 is outside its route"));
    EXPECT_GT(car.transform().position().z, 1.0f);
}

// One reason for a car to stand still: its status, or being held whatever its status.
struct StillCase {
    const char* name;
    VehicleStatus status;
    bool held;
};

class StandStillTest : public ::testing::TestWithParam<StillCase> {};

// Parked cars (and a car someone is getting into) stop and stay, route or not.
TEST_P(StandStillTest, StopsAndStays) {
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, GetParam().status);
    auto& ai = *car.GetComponent<AiDriving>();
    // A route is given although it must not be followed, so the car has somewhere to go and
    // standing still means something.
    ai.AssignRoute({&world.Point("Far", {0, 0, 100})});
    ai.SetHeld(GetParam().held);
    // Starts the car rolling at 8 m/s, so that braking is tested and not just staying put.
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    world.Seconds(2.0f);
    const Vec3 at = car.transform().position();
    // The stopping distance is v * v / (2 * a): 64 / 28 is about 2.3 m at 14 m/s², and 1 m of
    // slack allows about 3.3 m.
    EXPECT_LT(at.z, 8.0f * 8.0f / (2 * 14.0f) + 1.0f) << "braked at once";
    world.Seconds(3.0f);
    // Compared exactly: once stopped, the car must not creep at all during three more seconds.
    EXPECT_EQ(car.transform().position(), at);
    EXPECT_EQ(ai.currentSpeed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Statuses, StandStillTest,
                         ::testing::Values(StillCase{"EmptyOff", VehicleStatus::EmptyOff, false},
                                           StillCase{"EmptyOn", VehicleStatus::EmptyOn, false},
                                           StillCase{"HeldMissionAi", VehicleStatus::MissionAi, true},
                                           StillCase{"HeldAi", VehicleStatus::AI, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(PlayerStatusCar, AiLeavesThePlayersInputsAlone) {
    KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    // The point lies to the side, so an AI that took over would have to change the steering.
    car.GetComponent<AiDriving>()->AssignRoute({&world.Point("Far", {50, 0, 0})});
    auto& d = *car.GetComponent<CarDriving>();
    d.SetInputs(0.5f, -0.25f, 0);
    world.Steps(5);
    EXPECT_EQ(d.throttleInput, 0.5f);
    EXPECT_EQ(d.steerInput, -0.25f);
}

// At a fork with one way back and ways ahead, traffic never goes back, whatever the seed.
TEST(TrafficLanes, NeverChoosesANodeBehind) {
    // Added up over all the seeds, because a single run can show only one of the two ways.
    int choseSide = 0, choseStraight = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        KitWorld world;
        // Seeded before the car and the nodes exist, so each run repeats the same choice.
        world.engine.random().Seed(seed);
        LaneNode& fork = world.Node("Fork", {0, 0, 20});
        LaneNode& back = world.Node("Back", {0, 0, -30});
        LaneNode& straight = world.Node("Straight", {0, 0, 70});
        LaneNode& side = world.Node("Side", {30, 0, 45});
        // The way back is listed first, so simply taking the first entry would fail the test.
        fork.next = {&back, &straight, &side};
        back.next = {&fork};
        GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
        auto& ai = *car.GetComponent<AiDriving>();
        LaneNode* previous = nullptr;
        for (int i = 0; i < 250; ++i) {
            world.Steps(1);
            if (ai.targetNode != previous && ai.targetNode != nullptr) {
                const Vec3 to = ai.targetNode->position() - car.transform().position();
                // A positive dot product with the car's forward direction means the node is ahead.
                // It is checked at the moment of choosing, because a node falls behind once it is
                // passed.
                EXPECT_GT(glm::dot(kit::Flat(car.transform().forward()), kit::Flat(to)), 0.0f)
                    << "seed " << seed << " chose " << ai.targetNode->name();
                previous = ai.targetNode;
            }
        }
        ASSERT_NE(ai.targetNode, nullptr);
        // By now the car has chosen at the fork, so its target is one of the two ways ahead. The
        // comparisons below add 1 or 0 to each count.
        EXPECT_NE(ai.targetNode, &back);
        choseSide += ai.targetNode == &side;
        choseStraight += ai.targetNode == &straight;
    }
    EXPECT_GT(choseSide, 0) << "both ways ahead get taken";
    EXPECT_GT(choseStraight, 0);
}

TEST(TrafficLanes, StopsAtADeadEndAndSaysWhere) {
    KitWorld world;
    LaneNode& end = world.Node("End", {0, 0, 30});
    // The node does lead on, but only to a point the car has already passed, so this counts as a
    // dead end.
    end.next = {&world.Node("Behind", {0, 0, -10})};
    GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
    world.Seconds(12.0f);
    EXPECT_LT(car.GetComponent<AiDriving>()->currentSpeed, 0.5f);
    // The car may roll past the node at 30 while braking, but by less than 10 m.
    EXPECT_LT(car.transform().position().z, 40.0f);
    EXPECT_TRUE(world.engine.log().Contains("lane node \"End\" has no way on ahead"));
}

enum class Blocker { ParkedCar, PlayersCar, WalkingPlayer, Pedestrian, OffsetBarrier };

struct BlockCase {
    const char* name;
    Blocker blocker;
    float minGap;  // least gap (metres) between the car's nose and the blocker once stopped
};

class TrafficStopTest : public ::testing::TestWithParam<BlockCase> {};

// A straight lane with something standing in it 80 m ahead: traffic slows and stops behind it without
// touching it, keeping a wider berth for people and the player.
TEST_P(TrafficStopTest, StopsBehindWhatStandsInTheLane) {
    KitWorld world;
    world.Player({-50, 0, -50});
    world.StraightLane();
    GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
    car.GetComponent<AiDriving>()->cruisingSpeed = 50.0f;

    GameObject* blocker = nullptr;
    const float at = 80.0f;
    float halfDepth = 2.0f;
    switch (GetParam().blocker) {
        case Blocker::ParkedCar:
            blocker = &world.Car("Parked", {0, 0, at});
            break;
        case Blocker::PlayersCar:
            blocker = &world.Car("Players car", {0, 0, at});
            world.traffic->EnterVehicle(blocker);
            world.traffic->useInput = false;
            break;
        case Blocker::WalkingPlayer:
            blocker = world.character;
            blocker->transform().SetPosition({0, 0, at});
            halfDepth = 0.3f;
            break;
        case Blocker::Pedestrian:
            blocker = &world.Pedestrian("Walker", {0, 0, at});
            blocker->GetComponent<StreetPedestrian>()->walkSpeed = 0.0f;
            halfDepth = 0.3f;
            break;
        case Blocker::OffsetBarrier: {
            // Its origin stands 8 m off the lane; its long shape reaches across it.
            blocker = &world.scene.CreateObject("Barrier");
            blocker->transform().SetPosition({-8, 0, at});
            auto& box = blocker->AddComponent<BoxCollider>();
            box.size = {14, 1, 1};
            box.center = {8, 0, 0};
            blocker->AddComponent<Rigidbody>().mass = 5000.0f;
            halfDepth = 0.5f;
            break;
        }
    }
    auto& hits = blocker->AddComponent<HitCounter>();
    // A car stands on the oncoming lane beside it, so there is no way round (TrafficGoesRound has that); the
    // barrier reaches across both lanes itself.
    if (GetParam().blocker != Blocker::OffsetBarrier) world.Car("Beside", {-4.5f, 0, at + 1.0f});
    world.Seconds(4.0f);
    EXPECT_GT(car.GetComponent<AiDriving>()->currentSpeed, 35.0f) << "cruising while the lane is clear ahead";
    world.Seconds(16.0f);
    EXPECT_LT(car.GetComponent<AiDriving>()->currentSpeed, 0.5f);
    EXPECT_EQ(hits.hits, 0);
    const float gap = blocker->transform().position().z - halfDepth - (car.transform().position().z + 2.0f);
    EXPECT_GE(gap, GetParam().minGap);
    EXPECT_LE(gap, 12.0f);
    EXPECT_GT(car.GetComponent<AiDriving>()->obstacleDistance, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Blockers, TrafficStopTest,
                         ::testing::Values(BlockCase{"ParkedCar", Blocker::ParkedCar, 1.0f},
                                           BlockCase{"PlayersCar", Blocker::PlayersCar, 3.5f},
                                           BlockCase{"WalkingPlayer", Blocker::WalkingPlayer, 3.5f},
                                           BlockCase{"Pedestrian", Blocker::Pedestrian, 3.5f},
                                           BlockCase{"OffsetBarrier", Blocker::OffsetBarrier, 1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

// With the oncoming lane clear, traffic stopped behind a vehicle standing in its lane goes round it on that
// lane after a few seconds, without touching it, and is back in its own lane beyond it.
class TrafficGoesRound : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TrafficGoesRound, WhatStandsInItsLaneWhenTheOncomingLaneIsClear) {
    KitWorld world;
    world.Player({-50, 0, -50});
    world.StraightLane();
    GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
    const auto& ai = *car.GetComponent<AiDriving>();
    const float at = 80.0f;
    GameObject* blocker = &world.Car("Standing", {0, 0, at});
    if (GetParam().blocker == Blocker::PlayersCar) {
        world.traffic->EnterVehicle(blocker);
        world.traffic->useInput = false;
    }
    auto& hits = blocker->AddComponent<HitCounter>();
    bool stoppedBehind = false, wentRound = false;
    float widest = 0;
    for (int step = 0; step < 50 * 40 && car.transform().position().z < at + 40.0f; ++step) {
        world.Steps(1);
        const Vec3 p = car.transform().position();
        stoppedBehind = stoppedBehind || (ai.currentSpeed < 0.5f && p.z < at - 3.0f);
        wentRound = wentRound || ai.goingRound();
        if (p.z > at - 6.0f && p.z < at + 6.0f) widest = std::max(widest, -p.x);
    }
    EXPECT_TRUE(stoppedBehind) << "it stops first";
    EXPECT_TRUE(wentRound);
    EXPECT_GT(car.transform().position().z, at + 30.0f) << "and drives on beyond it";
    EXPECT_LT(std::fabs(car.transform().position().x), 1.0f) << "back in its own lane";
    EXPECT_GT(widest, 2.5f) << "it passed on the oncoming lane";
    EXPECT_LT(widest, 6.0f);
    EXPECT_EQ(hits.hits, 0);
    EXPECT_LT(kit::PlanarDistance(blocker->transform().position(), {0, 0, at}), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Standing, TrafficGoesRound,
                         ::testing::Values(BlockCase{"ParkedCar", Blocker::ParkedCar, 0},
                                           BlockCase{"PlayersCar", Blocker::PlayersCar, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// Something coming on the oncoming lane: the car waits behind what stands in its lane until it has passed.
TEST(TrafficGoesRound, NotWhileSomethingComesOnTheOncomingLane) {
    KitWorld world;
    world.Player({-50, 0, -50});
    world.StraightLane();
    GameObject& car = world.Car("Traffic", {0, 0, 0}, 0.0f, VehicleStatus::AI);
    world.Car("Standing", {0, 0, 40});
    // A car standing on the oncoming lane 25 m beyond, then taken away.
    GameObject& oncoming = world.Car("Oncoming", {-6.0f, 0, 65}, 180.0f);
    world.Seconds(10.0f);
    EXPECT_FALSE(car.GetComponent<AiDriving>()->goingRound());
    EXPECT_LT(car.transform().position().z, 36.0f);
    oncoming.SetActive(false);
    world.Seconds(15.0f);
    EXPECT_GT(car.transform().position().z, 60.0f) << "it went round once the way was clear";
}

// A mission car does not give way: a chase target must not stop for the police car in its path.
TEST(MissionRoute, MissionCarsDoNotGiveWay) {
    KitWorld world;
    GameObject& car = world.Car("Target", {0, 0, 0}, 0.0f, VehicleStatus::MissionAi);
    // The route's end lies far beyond the parked car at 40, so the straight way leads through it
    // and a hit has to happen within 10 s.
    car.GetComponent<AiDriving>()->AssignRoute({&world.Point("Far", {0, 0, 200})});
    GameObject& parked = world.Car("Parked", {0, 0, 40});
    auto& hits = parked.AddComponent<HitCounter>();
    world.Seconds(10.0f);
    EXPECT_GE(hits.hits, 1);
}

}  // namespace
}  // namespace citydrive::kittest
