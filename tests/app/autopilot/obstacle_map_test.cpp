#include <gtest/gtest.h>

#include "app/autopilot/navigator.h"
#include "app/autopilot/obstacle_map.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "frontend/wasted_trigger.h"
#include "kit/car_driving.h"

namespace citydrive {
namespace {

/// Length of a way from `from` through `way`.
float Length(const Vec3& from, const std::vector<Vec3>& way) {
    float length = 0.0f;
    Vec3 at = from;
    for (const Vec3& p : way) {
        length += std::hypot(p.x - at.x, p.z - at.z);
        at = p;
    }
    return length;
}

TEST(ObstacleMapTest, FindsAFreeWayRoundAWallAndKeepsItClear) {
    // A wall 20 m long across the way from (0, -15) to (0, 15), with room round both ends.
    ObstacleMap map({-30, -30}, {30, 30});
    map.BlockRectangle({0, 0, 0}, {1.0f, 10.0f}, 0.0f);
    const Vec3 from{0, 0, -15}, to{0, 0, 15};
    EXPECT_FALSE(map.Clear(from, to));
    const std::vector<Vec3> way = map.FindWay(from, to);
    ASSERT_GE(way.size(), 2u) << "a way round must turn at least once";
    EXPECT_EQ(way.back(), to);
    Vec3 at = from;
    for (const Vec3& p : way) {
        EXPECT_TRUE(map.Clear(at, p)) << "piece to " << p.x << ", " << p.z;
        at = p;
    }
    // Round the nearer end: not much longer than the straight line past the wall's end.
    EXPECT_LT(Length(from, way), 2.0f * std::hypot(10.0f, 15.0f) + 4.0f);
    // A clear line is the way itself.
    EXPECT_EQ(map.FindWay({-20, 0, -20}, {-20, 0, 20}), std::vector<Vec3>{Vec3(-20, 0, 20)});
}

TEST(ObstacleMapTest, TurnedRectanglesBlockAlongTheirOwnAxes) {
    // Cells are 1 m and a point counts by its cell's centre, so the points below sit on cell centres.
    ObstacleMap map({-20, -20}, {20, 20});
    map.BlockRectangle({0, 0, 0}, {1.0f, 8.0f}, 90.0f);  // 16 m long, lying east-west
    EXPECT_TRUE(map.Blocked({6.5f, 0, 0.5f}));
    EXPECT_TRUE(map.Blocked({-6.5f, 0, -0.5f}));
    EXPECT_FALSE(map.Blocked({0.5f, 0, 6.5f}));
    EXPECT_FALSE(map.Blocked({9.5f, 0, 0.5f}));
    map.BlockDisc({10, 0, 10}, 2.0f);
    EXPECT_TRUE(map.Blocked({10.5f, 0, 11.5f}));
    EXPECT_FALSE(map.Blocked({12.5f, 0, 12.5f}));
    EXPECT_FALSE(map.Blocked({500, 0, 500})) << "outside the map nothing is known, so nothing blocks";
}

TEST(ObstacleMapTest, AWayEndingAgainstAWallStartsFromTheNearestFreeCell) {
    ObstacleMap map({-20, -20}, {20, 20});
    map.BlockRectangle({0, 0, 0}, {2.0f, 10.0f}, 0.0f);
    const Vec3 goal{1.5f, 0, 0.5f};  // just inside the grown wall, as a goal beside a building is
    ASSERT_TRUE(map.Blocked(goal));
    const std::vector<Vec3> way = map.FindWay({-10, 0, 0}, goal);
    ASSERT_FALSE(way.empty());
    EXPECT_EQ(way.back(), goal);
    // Walled in completely: no way.
    ObstacleMap closed({-20, -20}, {20, 20});
    closed.BlockRectangle({6, 0, 0}, {1.0f, 7.0f}, 0.0f);
    closed.BlockRectangle({-6, 0, 0}, {1.0f, 7.0f}, 0.0f);
    closed.BlockRectangle({0, 0, 6}, {7.0f, 1.0f}, 0.0f);
    closed.BlockRectangle({0, 0, -6}, {7.0f, 1.0f}, 0.0f);
    EXPECT_TRUE(closed.FindWay({0, 0, 0}, {15, 0, 15}).empty());
}

TEST(ObstacleMapTest, ReadsBuildingsAndDeadlyVolumesButNotWhatMoves) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    auto box = [&](const char* name, Vec3 at, Vec3 size) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>().size = size;
        return o;
    };
    box("Building", {0, 0, 0}, {10, 4, 10});
    GameObject& lake = box("Lake", {30, 0, 0}, {10, 4, 10});
    lake.GetComponent<BoxCollider>()->isTrigger = true;
    lake.AddComponent<WastedTrigger>();
    GameObject& starter = box("Starter", {0, 0, 30}, {10, 4, 10});
    starter.GetComponent<BoxCollider>()->isTrigger = true;
    GameObject& car = box("Car", {30, 0, 30}, {2, 1, 4});
    car.AddComponent<Rigidbody>();

    const ObstacleMap map = ObstacleMap::FromScene(scene, 1.5f);
    EXPECT_TRUE(map.Blocked({0, 0, 0}));
    EXPECT_TRUE(map.Blocked({6, 0, 0})) << "grown by the clearance";
    EXPECT_FALSE(map.Blocked({7, 0, 0}));
    EXPECT_TRUE(map.Blocked({30, 0, 0})) << "a deadly volume is driven round";
    EXPECT_FALSE(map.Blocked({0, 0, 30})) << "a mission starter is driven into";
    EXPECT_FALSE(map.Blocked({30, 0, 30})) << "a car will not stay where it stood";

    // A route whose straight piece crosses the building is bent round it.
    const std::vector<Vec3> route = Navigator::AroundObstacles({-15, 0, 0}, {{15, 0, 0}}, map);
    ASSERT_GE(route.size(), 2u);
    Vec3 at{-15, 0, 0};
    for (const Vec3& p : route) {
        EXPECT_TRUE(map.Clear(at, p));
        at = p;
    }
}

TEST(ObstacleMapTest, StandingCarsAreDrivenRoundUnlessTheyCloseTheOnlyWay) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    auto car = [&](const char* name, Vec3 at, float yaw) -> GameObject& {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        o.transform().SetRotation(YawDegrees(yaw));
        o.AddComponent<BoxCollider>().size = {2, 1, 4.5f};
        o.AddComponent<Rigidbody>();
        o.AddComponent<CarDriving>();
        return o;
    };
    // A yard closed by a wall along x = 0 with a gate between z = -2 and z = 2.
    ObstacleMap walls({-40, -40}, {40, 40});
    walls.BlockRectangle({0, 0, 21}, {1.0f, 19.0f}, 0.0f);
    walls.BlockRectangle({0, 0, -21}, {1.0f, 19.0f}, 0.0f);
    GameObject& driven = car("Driven", {-20, 0, 0}, 90.0f);
    car("Parked in the gate", {0, 0, 0}, 0.0f);
    car("Parked in the yard", {12, 0, -12}, 90.0f);
    car("Passing", {-12, 0, 12}, 0.0f).GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});
    car("At the goal", {20, 0, 20}, 0.0f);

    ObstacleMap seen = walls;
    Navigator::BlockStandingVehicles(seen, driven, {20, 0, 20});
    EXPECT_TRUE(seen.Blocked({12, 0, -12})) << "a parked car is driven round";
    EXPECT_TRUE(seen.Blocked({0, 0, 0}));
    EXPECT_FALSE(seen.Blocked({-20, 0, 0})) << "not the car driven";
    EXPECT_FALSE(seen.Blocked({-12, 0, 12})) << "a moving car will not be there";
    EXPECT_FALSE(seen.Blocked({20, 0, 20})) << "the car at the goal is what the goal is about";

    // Through the yard past the parked car there, on a way clear of it.
    const std::vector<Vec3> round = Navigator::AroundObstacles({4, 0, -20}, {{20, 0, -4}}, seen, &walls);
    Vec3 at{4, 0, -20};
    for (const Vec3& p : round) {
        EXPECT_TRUE(seen.Clear(at, p)) << "towards " << p.x << ", " << p.z;
        at = p;
    }
    // The car in the gate closes the only way in: the walls' way is taken (pushing through), not a
    // straight line into the wall.
    const std::vector<Vec3> in = Navigator::AroundObstacles({-20, 0, 10}, {{20, 0, 10}}, seen, &walls);
    ASSERT_GE(in.size(), 2u);
    at = {-20, 0, 10};
    for (const Vec3& p : in) {
        EXPECT_TRUE(walls.Clear(at, p)) << "towards " << p.x << ", " << p.z;
        at = p;
    }
}

}  // namespace
}  // namespace citydrive
