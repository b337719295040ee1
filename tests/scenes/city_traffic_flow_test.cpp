// Traffic in the shipped City as the player meets it: standing by a busy junction, no car stands long at a
// green light or a free junction; a car left standing in a lane is driven round, not rammed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "kit/ai_driving.h"
#include "kit/character_motion.h"
#include "kit/character_user_input.h"
#include "kit/ground_math.h"
#include "kit/junction.h"
#include "kit/lane_node.h"
#include "kit/traffic_light.h"
#include "kit/traffic_spawner.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

class CityTrafficFlow : public CityPlay {
  protected:
    const std::vector<GameObject*>& Cars() {
        return Object("traffic").GetComponent<TrafficSpawner>()->carPool;
    }
};

/// Whether `car` standing now is kept there by its junction: a red or amber light for its approach, or a
/// give-way junction with someone in it. Standing anywhere else (behind a parked car, at a green light,
/// at a free junction) is what must not last.
bool HeldByItsJunction(const AiDriving& car) {
    const LaneNode* from = car.askingFrom();
    if (from == nullptr || from->junction == nullptr) return false;
    if (car.obstacleDistance >= 0 && car.obstacleDistance > 25.0f) return false;
    if (const auto* light = dynamic_cast<const TrafficLight*>(from->junction))
        return light->State(from->signalPhase) != SignalState::Green;
    return from->junction->CarsInside() > 0;
}

TEST_F(CityTrafficFlow, FiveMinutesByABusyJunctionNoCarStandsLongAtAGreenLight) {
    const Vec3 junction = Object("node_5_5").transform().position();
    const Vec3 corner = junction + Vec3{9, 0, 9};  // on the pavement at the corner, clear of the lanes
    int worst = 0, judged = 0;                     // judged: seconds of cars near the junction
    std::string worstCar;
    for (int seed : {2, 7}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        engine.random().Seed(static_cast<uint32_t>(seed));
        std::map<const GameObject*, Vec3> last;
        std::map<const GameObject*, int> standing;  // seconds stood still where nothing but traffic holds it
        for (int second = 0; second < 5 * 60; ++second) {
            StandAt(corner, 1);
            StepSeconds(1.0f, 1.0f / 30.0f);
            for (const GameObject* car : Cars()) {
                const Vec3 now = car->transform().position();
                const bool near = car->activeInHierarchy() && kit::PlanarDistance(now, junction) < 60.0f;
                auto it = last.find(car);
                const bool moved = it == last.end() || kit::PlanarDistance(it->second, now) > 0.5f;
                last[car] = now;
                judged += near;
                if (!near || moved || HeldByItsJunction(*car->GetComponent<AiDriving>())) {
                    if (!near || moved) standing[car] = 0;
                    continue;
                }
                const int s = ++standing[car];
                if (s > worst) {
                    worst = s;
                    worstCar = car->name() + " at " + std::to_string(now.x) + ", " + std::to_string(now.z) +
                               " (seed " + std::to_string(seed) + ", " + std::to_string(second) + " s)";
                }
            }
        }
    }
    EXPECT_GT(judged, 2 * 5 * 60 * 6) << "a busy junction: six cars or more near it on average";
    EXPECT_LE(worst, 20) << worstCar << " stood " << worst << " s where only traffic held it";
}

/// A car left standing in the eastbound lane of a street of the centre, mid-block: traffic coming up behind
/// it goes round on the oncoming lane and drives on, and nothing shoves it along.
class StandingInTheLane : public CityTrafficFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(StandingInTheLane, IsPassedNotRammed) {
    const bool playersOwn = GetParam();
    engine.random().Seed(4);
    GameObject& parked = Object("car1");
    const Vec3 at{0, 0, -39};  // eastbound lane of the street z = -36, halfway between two junctions
    if (playersOwn) Drive("car1");
    auto* body = parked.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    auto place = [&] {
        parked.transform().SetPosition({at.x, parked.transform().position().y, at.z});
        parked.transform().SetRotation(YawDegrees(90));
        body->SetVelocity({0, 0, 0});
    };
    place();
    if (!playersOwn) StandAt(at + Vec3{0, 0, -9}, 1);  // on the pavement beside it
    engine.StepFrames(2, kFrame);
    std::map<const GameObject*, bool> behind;  // traffic cars seen queued behind it in its lane
    int passed = 0;
    float fastest = 0;
    for (int step = 0; step < 90 * 10; ++step) {
        StepSeconds(0.1f, 1.0f / 30.0f);
        const Vec3 v = body->velocity();
        fastest = std::max(fastest, glm::length(Vec2{v.x, v.z}));
        for (const GameObject* car : Cars()) {
            if (!car->activeInHierarchy()) continue;
            const Vec3 p = car->transform().position();
            const bool inLane = std::fabs(p.z - at.z) < 2.0f;
            if (inLane && p.x < at.x - 3.0f && p.x > at.x - 25.0f) behind[car] = true;
            if (behind[car] && p.x > at.x + 6.0f && std::fabs(p.z - at.z) < 4.0f) {
                ++passed;
                behind[car] = false;
            }
        }
    }
    EXPECT_GE(passed, 2) << "traffic that came up behind it went round it";
    EXPECT_LT(kit::PlanarDistance(parked.transform().position(), at), 0.5f) << "it was shoved along";
    EXPECT_LT(fastest, 1.0f) << "something drove into it";
}

INSTANTIATE_TEST_SUITE_P(City, StandingInTheLane, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& shown) {
                             return shown.param ? "ThePlayersCar" : "AParkedCar";
                         });

// Street pedestrians pass the vehicles parked along the City's streets, and the player walks up to a car in
// the car park to get in: none of it shoves a vehicle along.
TEST_F(CityTrafficFlow, WalkersStepRoundParkedVehiclesInsteadOfShovingThem) {
    engine.random().Seed(6);
    const char* parked[] = {"policeCar2", "taxi2", "schoolBus2", "van2", "car3", "car4"};
    for (const char* id : parked) {
        SCOPED_TRACE(id);
        GameObject& vehicle = Object(id);
        const Vec3 at = vehicle.transform().position();
        StandAt(at + Vec3{0, 0, 12}, 1);  // near enough that the walkers about it walk on their bodies
        StepSeconds(40.0f, 1.0f / 30.0f);
        EXPECT_LT(kit::PlanarDistance(vehicle.transform().position(), at), 0.3f) << "it was shoved along";
    }
    // The player walks straight at the side of a car in the car park for three seconds.
    GameObject& car = Object("car2");
    const Vec3 at = car.transform().position();
    StandAt(at + Vec3{-4, 0, 0}, 1);
    GameObject& player = *AllMissionsManager::CurrentPlayer();
    player.GetComponent<CharacterUserInput>()->SetEnabled(false);
    player.GetComponent<CharacterMotion>()->SetMoveInput({1, 0});
    StepSeconds(3.0f);
    EXPECT_LT(kit::PlanarDistance(car.transform().position(), at), 0.05f) << "walking into it shoved it";
}

}  // namespace
}  // namespace citydrive::testing
