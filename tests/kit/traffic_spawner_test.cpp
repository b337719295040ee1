// The traffic spawner keeps its counts around the player, placing out of view and taking away only what is
// far, unseen and not the player's.
#include <gtest/gtest.h>

#include "kit/ground_math.h"
#include "kit/traffic_spawner.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

class SpawnerTest : public ::testing::Test {
  protected:
    KitWorld world;
    TrafficSpawner* spawner = nullptr;

    void SetUp() override {
        world.engine.random().Seed(7);
        world.CityLoop();
        world.Player({0, 0, 40});
        GameObject& s = world.scene.CreateObject("Traffic");
        spawner = &s.AddComponent<TrafficSpawner>();
        for (int i = 0; i < 8; ++i) {
            GameObject& car = world.Car("Pool car " + std::to_string(i), {0, 0, -1000.0f - 10.0f * i});
            car.SetActive(false);
            spawner->carPool.push_back(&car);
        }
        for (int i = 0; i < 8; ++i) {
            GameObject& p =
                world.Pedestrian("Pool walker " + std::to_string(i), {20, 0, -1000.0f - 10.0f * i});
            p.SetActive(false);
            spawner->pedestrianPool.push_back(&p);
        }
        spawner->carCount = 5;
        spawner->pedestrianCount = 4;
        world.Steps(2);  // the cameras settle on the player
    }
    Vec3 playerAt() { return world.character->transform().position(); }
};

TEST_F(SpawnerTest, PlacesItsCountsOutOfViewWithinRange) {
    spawner->Refresh();
    EXPECT_EQ(spawner->activeCars(), 5);
    EXPECT_EQ(spawner->activePedestrians(), 4);
    for (GameObject* o : spawner->carPool) {
        if (!o->activeSelf()) continue;
        const Vec3 p = o->transform().position();
        const float d = kit::PlanarDistance(p, playerAt());
        EXPECT_GE(d, spawner->minSpawnDistance);
        EXPECT_LE(d, spawner->maxSpawnDistance);
        EXPECT_FALSE(spawner->InView(p)) << o->name();
        EXPECT_EQ(o->GetComponent<AiDriving>()->vehicleStatus, VehicleStatus::AI);
        EXPECT_NE(o->GetComponent<AiDriving>()->targetNode, nullptr);
    }
    // Spread over the counts' worth of steps, it keeps them without piling up more.
    world.Seconds(20.0f);
    EXPECT_EQ(spawner->activeCars(), 5);
    EXPECT_EQ(spawner->activePedestrians(), 4);
}

TEST_F(SpawnerTest, TakesAwayWhatIsFarButNeverThePlayersCar) {
    world.Seconds(2.0f);
    ASSERT_EQ(spawner->activeCars(), 5);
    GameObject* mine = nullptr;
    for (GameObject* o : spawner->carPool)
        if (o->activeSelf()) mine = o;
    world.traffic->EnterVehicle(mine);
    world.traffic->useInput = false;
    // Far from every node: nothing can be placed, and all the others are far and unseen.
    mine->transform().SetPosition({3000, 0, 3000});
    world.Seconds(2.0f);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_EQ(spawner->activeCars(), 1);
    EXPECT_EQ(spawner->activePedestrians(), 0);

    // Left standing there by the player, it goes once the player is far and it is out of view.
    world.traffic->LeaveVehicle();
    world.character->transform().SetPosition({0, 0, 40});
    world.Seconds(2.0f);
    // Taken away, and (being in the pool) perhaps already placed again near the player as traffic.
    const bool away =
        !mine->activeSelf() ||
        (kit::PlanarDistance(mine->transform().position(), playerAt()) < spawner->maxSpawnDistance + 1.0f &&
         mine->GetComponent<AiDriving>()->vehicleStatus == VehicleStatus::AI);
    EXPECT_TRUE(away);
    EXPECT_EQ(spawner->activeCars(), 5);
}

TEST_F(SpawnerTest, RunOverPedestriansAreNotUsedAgain) {
    spawner->Refresh();
    GameObject* victim = nullptr;
    for (GameObject* o : spawner->pedestrianPool)
        if (o->activeSelf()) victim = o;
    ASSERT_NE(victim, nullptr);
    victim->GetComponent<StreetPedestrian>()->runOverHook = [](StreetPedestrian& p) {
        p.gameObject().SetActive(false);  // as the game's pedestrian manager does
    };
    victim->GetComponent<StreetPedestrian>()->RunOver();
    spawner->pedestrianCount = 8;
    world.Seconds(3.0f);
    EXPECT_FALSE(victim->activeSelf());
    EXPECT_EQ(spawner->activePedestrians(), 7);
}

}  // namespace
}  // namespace citydrive::kittest
