// The whole kit is deterministic: the same seed and the same inputs give the same positions after 10 000
// physics steps (traffic, spawner, pedestrians, the player's car), to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/traffic_spawner.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

std::vector<Vec3> RunCity(uint32_t seed, int steps) {
    KitWorld world;
    world.engine.random().Seed(seed);
    world.CityLoop();
    world.Player({0, 0, 40});
    GameObject& s = world.scene.CreateObject("Traffic");
    auto& spawner = s.AddComponent<TrafficSpawner>();
    std::vector<GameObject*> all;
    for (int i = 0; i < 8; ++i) {
        GameObject& car = world.Car("Pool car " + std::to_string(i), {0, 0, -1000.0f - 10.0f * i});
        car.SetActive(false);
        spawner.carPool.push_back(&car);
        all.push_back(&car);
    }
    for (int i = 0; i < 6; ++i) {
        GameObject& p = world.Pedestrian("Pool walker " + std::to_string(i), {20, 0, -1000.0f - 10.0f * i});
        p.SetActive(false);
        spawner.pedestrianPool.push_back(&p);
        all.push_back(&p);
    }
    spawner.carCount = 6;
    spawner.pedestrianCount = 6;
    GameObject& mine = world.Car("Mine", {-100, 0, 0}, 0.0f);
    all.push_back(&mine);
    world.traffic->EnterVehicle(&mine);
    world.traffic->useInput = false;
    auto& drive = *mine.GetComponent<CarDriving>();
    for (int i = 0; i < steps; ++i) {
        // Scripted driving: up the west side and round, weaving.
        drive.SetInputs(0.6f, 0.3f * std::sin(static_cast<float>(i) * 0.01f), 0.0f);
        world.Steps(1);
    }
    std::vector<Vec3> where;
    for (GameObject* o : all) where.push_back(o->transform().position());
    return where;
}

TEST(KitDeterminism, SameSeedSameInputsSamePositions) {
    const std::vector<Vec3> first = RunCity(42, 10000);
    const std::vector<Vec3> second = RunCity(42, 10000);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
    // And the seed matters, so the comparison above is not of two empty cities.
    EXPECT_NE(RunCity(43, 2000), RunCity(42, 2000));
}

}  // namespace
}  // namespace citydrive::kittest
