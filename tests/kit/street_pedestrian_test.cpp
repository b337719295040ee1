// Street pedestrians: walking their sidewalks, and the run-over hook — once above the strike speed, never
// below it.
#include <gtest/gtest.h>

#include "engine/type_registry.h"
#include "kit/character_motion.h"
#include "kit/character_user_input.h"
#include "kit/ground_math.h"
#include "kit_world.h"

namespace citydrive::kittest {
namespace {

/// Stands in for the game's pedestrian manager: an operation by the default name.
class RunOverTarget : public Component {
  public:
    int kills = 0;
    void killPedestrian() { ++kills; }
};

}  // namespace
}  // namespace citydrive::kittest

namespace citydrive {
using kittest::RunOverTarget;
CITYDRIVE_COMPONENT(RunOverTarget) {
    type.Operation("killPedestrian", &RunOverTarget::killPedestrian);
}
}  // namespace citydrive

namespace citydrive::kittest {
namespace {

struct StrikeCase {
    const char* name;
    float speed;   // m/s of the car at the strike
    int expected;  // hook calls
};

class RunOverTest : public ::testing::TestWithParam<StrikeCase> {};

// A car driven into a standing pedestrian: the relative speed at first touch decides, and the hook fires at
// most once however long the car keeps pushing.
TEST_P(RunOverTest, HookFiresOnceAboveTheStrikeSpeed) {
    KitWorld world;
    GameObject& walker = world.Pedestrian("Walker", {0, 0, 6});
    auto& ped = *walker.GetComponent<StreetPedestrian>();
    ped.walkSpeed = 0.0f;
    int calls = 0;
    ped.runOverHook = [&](StreetPedestrian& who) {
        EXPECT_EQ(&who, &ped);
        ++calls;
    };
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    car.GetComponent<CarDriving>()->SetEnabled(false);  // nothing brakes or drives it: a clean strike
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, GetParam().speed});
    world.Seconds(2.0f);
    EXPECT_EQ(calls, GetParam().expected);
    EXPECT_EQ(ped.runOver, GetParam().expected > 0);
}

INSTANTIATE_TEST_SUITE_P(Speeds, RunOverTest,
                         ::testing::Values(StrikeCase{"Eleven", 11.0f, 1}, StrikeCase{"Nine", 9.0f, 0},
                                           StrikeCase{"Thirty", 30.0f, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(RunOverByName, WithoutAHookTheNamedOperationIsCalledOnce) {
    KitWorld world;
    GameObject& walker = world.Pedestrian("Walker", {0, 0, 6});
    walker.GetComponent<StreetPedestrian>()->walkSpeed = 0.0f;
    auto& target = walker.AddComponent<RunOverTarget>();
    GameObject& car = world.Car("Car", {0, 0, 0}, 0.0f, VehicleStatus::Player);
    car.GetComponent<CarDriving>()->SetEnabled(false);
    car.GetComponent<Rigidbody>()->SetVelocity({0, 0, 15});
    world.Seconds(2.0f);
    EXPECT_EQ(target.kills, 1);

    // Nothing to call: it says so instead of failing quietly.
    GameObject& lonely = world.Pedestrian("Lonely", {50, 0, 0});
    lonely.GetComponent<StreetPedestrian>()->RunOver();
    EXPECT_TRUE(world.engine.log().Contains("no component here has an operation \"killPedestrian\""));
}

TEST(SidewalkWalking, FollowsItsRouteAndLoops) {
    KitWorld world;
    GameObject& walker = world.Pedestrian("Walker", {0, 0, 0});
    auto& ped = *walker.GetComponent<StreetPedestrian>();
    ped.route = {&world.Point("A", {0, 0, 5}), &world.Point("B", {5, 0, 5}), &world.Point("C", {0, 0, 0})};
    std::vector<int> order;
    int last = ped.currentPoint;
    for (int i = 0; i < static_cast<int>(25.0f / kStep); ++i) {
        world.Steps(1);
        if (ped.currentPoint != last) order.push_back(last = ped.currentPoint);
    }
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 4), (std::vector<int>{1, 2, 0, 1}));
    EXPECT_NEAR(glm::length(walker.GetComponent<Rigidbody>()->velocity()), ped.walkSpeed, 1e-3f);
}

TEST(SidewalkWalking, WalksTheSidewalkGraphWithoutTurningBackWhileThereIsAnotherWay) {
    KitWorld world;
    LaneNode& a = world.Node("A", {0, 0, 4}, true);
    LaneNode& b = world.Node("B", {0, 0, 14}, true);
    LaneNode& c = world.Node("C", {10, 0, 14}, true);
    a.next = {&b};
    b.next = {&a, &c};
    c.next = {&b};
    GameObject& walker = world.Pedestrian("Walker", {0, 0, 0});
    auto& ped = *walker.GetComponent<StreetPedestrian>();
    std::vector<std::string> visited;
    LaneNode* last = nullptr;
    for (int i = 0; i < static_cast<int>(30.0f / kStep); ++i) {
        world.Steps(1);
        if (ped.targetNode != last) visited.push_back((last = ped.targetNode)->name());
    }
    ASSERT_GE(visited.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.begin() + 4),
              (std::vector<std::string>{"A", "B", "C", "B"}))
        << "at B it goes on to C, not back to A; at the dead end C it turns back";
}

}  // namespace
}  // namespace citydrive::kittest

namespace citydrive::kittest {
namespace {

struct StandingVehicleCase {
    const char* name;
    Vec2 size;       // width and length of the vehicle standing across the walker's way
    float yaw;       // its heading, degrees
    float offset;    // how far its centre lies off the walker's line, metres
    bool character;  // the walking player walks into it (else a street pedestrian on its route)
};

class WalkersAndStandingVehicles : public ::testing::TestWithParam<StandingVehicleCase> {};

// Something walking straight at a vehicle that stands in its way steps round it: the vehicle stays where it
// stands (it used to be shoved along), and a street pedestrian gets to its point beyond.
TEST_P(WalkersAndStandingVehicles, StepRoundItWithoutShovingIt) {
    const StandingVehicleCase& c = GetParam();
    KitWorld world;
    world.Player({-40, 0, -40});
    GameObject& vehicle = world.Car("Bus", {c.offset, 0, 8}, c.yaw);
    vehicle.GetComponent<BoxCollider>()->size = {c.size.x, 1, c.size.y};
    const Vec3 start = vehicle.transform().position();
    GameObject* walker = nullptr;
    StreetPedestrian* ped = nullptr;
    if (c.character) {
        walker = world.character;
        walker->transform().SetPosition({0, 0, 0});
        walker->GetComponent<CharacterUserInput>()->SetEnabled(false);  // the test walks it
        walker->GetComponent<CharacterMotion>()->SetMoveInput({0, 1});
    } else {
        walker = &world.Pedestrian("Walker", {0, 0, 0});
        ped = walker->GetComponent<StreetPedestrian>();
        ped->route = {&world.Point("Beyond", {0, 0, 18}), &world.Point("Back", {0, 0, -30})};
    }
    bool reached = false;
    for (int i = 0; i < static_cast<int>(20.0f / kStep) && !reached; ++i) {
        world.Steps(1);
        reached = ped != nullptr && ped->currentPoint == 1;
    }
    EXPECT_LT(kit::PlanarDistance(vehicle.transform().position(), start), 0.05f) << "it was shoved along";
    if (ped != nullptr) {
        EXPECT_TRUE(reached) << "the walker got round it to its point beyond; it stands at "
                             << walker->transform().position().x << ", " << walker->transform().position().z;
    } else {
        EXPECT_GT(walker->transform().position().z, 8.0f) << "walking on, it came past it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kit, WalkersAndStandingVehicles,
    ::testing::Values(StandingVehicleCase{"PedestrianAndBusAcross", {2.5f, 10}, 90, 0.5f, false},
                      StandingVehicleCase{"PedestrianAndCarEndOn", {2, 4.4f}, 0, -0.3f, false},
                      StandingVehicleCase{"PlayerAndCarAcross", {2, 4.4f}, 90, 0.0f, true},
                      StandingVehicleCase{"PlayerAndBusAtAnAngle", {2.5f, 10}, 60, 1.0f, true}),
    [](const ::testing::TestParamInfo<StandingVehicleCase>& shown) { return std::string(shown.param.name); });

}  // namespace
}  // namespace citydrive::kittest
