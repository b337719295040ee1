#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

#include "app/autopilot/autopilot_context.h"
#include "app/autopilot/autopilot_controls.h"
#include "app/autopilot/exit_vehicle_activity.h"
#include "app/autopilot/navigator.h"
#include "app/autopilot/obstacle_map.h"
#include "app/autopilot/steering_controller.h"
#include "app/autopilot/street_graph.h"
#include "app/game_runner.h"
#include "kit/kit_world.h"

namespace citydrive {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFrame = 1.0f / 60.0f;

TEST(SteeringControllerTest, HeadingErrorIsPositiveToTheRight) {
    struct Case {
        Vec3 forward, to;
        float error;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 5}, 0.0f},     {{0, 0, 1}, {3, 0, 0}, kPi / 2},  {{0, 0, 1}, {-3, 0, 0}, -kPi / 2},
        {{0, 0, 1}, {0, 0, -2}, kPi},     {{1, 0, 0}, {0, 0, 1}, -kPi / 2}, {{0, 0, 1}, {1, 0, 1}, kPi / 4},
        {{0, 5, 2}, {4, -3, 4}, kPi / 4},  // heights play no part
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SteeringController::HeadingError(c.forward, c.to), c.error, 1e-5f)
            << "forward " << c.forward.x << "," << c.forward.z << " to " << c.to.x << "," << c.to.z;
}

TEST(SteeringControllerTest, AnAimSteersWhileThePointSetsTheSpeed) {
    // Rolling at 10 m/s toward a far point straight ahead, aiming at a spot on the way a little to the
    // right (back onto the lane): the wheels turn right, and the speed is kept for the far point, where
    // a stop at that spot itself would brake.
    VehicleState state;
    state.forwardSpeed = 10.0f;
    const Vec3 spot{2, 0, 10};
    SteeringController aiming;
    const DriveCommand toward = aiming.Drive(state, {{0, 0, 200}, true}, kFrame, spot);
    EXPECT_GT(toward.steer, 0.1f);
    EXPECT_GT(toward.throttle, 0.0f);
    EXPECT_EQ(toward.brake, 0.0f);
    SteeringController plain;
    const DriveCommand straight = plain.Drive(state, {{0, 0, 200}, true}, kFrame);
    EXPECT_NEAR(straight.steer, 0.0f, 0.05f);
    SteeringController stopping;
    EXPECT_GT(stopping.Drive(state, {spot, true}, kFrame).brake, 0.0f);
}

TEST(SteeringControllerTest, OneFrameCommandsFollowThePoint) {
    struct Case {
        const char* what;
        float speed;  // forward, m/s
        DriveGoal goal;
        // What must hold of the command.
        bool throttle, brake;
        int steerSign;  // -1, 0 (nearly straight) or 1
    };
    const Case cases[] = {
        {"standing, far point ahead: throttle, straight", 0.0f, {{0, 0, 80}, false}, true, false, 0},
        {"a point ahead to the right: steer right", 5.0f, {{20, 0, 40}, false}, true, false, 1},
        {"a point ahead to the left: steer left", 5.0f, {{-20, 0, 40}, false}, true, false, -1},
        {"fast with a stop close ahead: brake, no throttle", 15.0f, {{0, 0, 6}, true}, false, true, 0},
        {"on the stop: brake held", 0.5f, {{0, 0, 0.3f}, true}, false, true, 0},
        {"over the cruising speed: brake", 20.0f, {{0, 0, 300}, false, 12.0f}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SteeringController steering;
        VehicleState state;
        state.forwardSpeed = c.speed;
        const DriveCommand command = steering.Drive(state, c.goal, kFrame);
        EXPECT_EQ(command.throttle > 0.0f, c.throttle) << command.throttle;
        EXPECT_EQ(command.brake > 0.0f, c.brake) << command.brake;
        if (c.steerSign == 0) {
            EXPECT_NEAR(command.steer, 0.0f, 0.05f);
        } else {
            EXPECT_EQ(command.steer > 0.0f ? 1 : -1, c.steerSign) << command.steer;
        }
    }
    // While the game stands still (time scale 0) the hands are off.
    SteeringController steering;
    const DriveCommand still = steering.Drive({}, {{0, 0, 50}, false}, 0.0f);
    EXPECT_EQ(still.throttle, 0.0f);
    EXPECT_EQ(still.brake, 0.0f);
}

TEST(SteeringControllerTest, BacksOutWhenThrottleMovesNothingAndThenTriesAgain) {
    SteeringController steering;
    VehicleState against;  // nose on a wall: throttle on, no speed
    const DriveGoal goal{{5, 0, 40}, false};
    float t = 0.0f;
    DriveCommand command;
    for (; t < steering.stuckSeconds + 0.1f; t += kFrame) command = steering.Drive(against, goal, kFrame);
    EXPECT_EQ(steering.stuckCount(), 1);
    EXPECT_TRUE(steering.reversing());
    EXPECT_LT(command.throttle, 0.0f);
    EXPECT_LT(command.steer, 0.0f) << "backing away from a point on the right turns the wheels left";
    for (; t < steering.stuckSeconds + steering.reverseSeconds + 0.2f; t += kFrame)
        command = steering.Drive(against, goal, kFrame);
    EXPECT_FALSE(steering.reversing());
    EXPECT_GT(command.throttle, 0.0f);
}

TEST(SteeringControllerTest, APointCloseBehindIsReachedBackingUpFirst) {
    SteeringController steering;
    VehicleState state;
    const DriveCommand command = steering.Drive(state, {{1, 0, -6}, true}, kFrame);
    EXPECT_TRUE(steering.reversing());
    EXPECT_LT(command.throttle, 0.0f);
    EXPECT_LT(command.steer, 0.0f) << "a point behind on the right: backing with the wheels turned left";
}

/// Drives a kit car with the controller alone (inputs set on the car each physics step) until it stands
/// on `goal` or `seconds` run out.
struct DriveResult {
    float distance;
    float speed;
    float seconds;
};

DriveResult DriveKitCar(const Vec3& goalPoint, float seconds, float startHeading = 0.0f) {
    kittest::KitWorld world;
    GameObject& car = world.Car("Car", {0, 0, 0}, startHeading, VehicleStatus::Player);
    world.engine.Step(kittest::kStep);
    auto* driving = car.GetComponent<CarDriving>();
    auto* body = car.GetComponent<Rigidbody>();
    SteeringController steering;
    DriveGoal goal{goalPoint, true};
    float t = 0.0f;
    for (; t < seconds; t += kittest::kStep) {
        VehicleState state;
        state.position = car.transform().position();
        state.forward = car.transform().forward();
        state.forwardSpeed =
            glm::dot(body->velocity(), glm::normalize(Vec3{state.forward.x, 0, state.forward.z}));
        const DriveCommand c = steering.Drive(state, goal, kittest::kStep);
        driving->SetInputs(c.throttle, c.steer, c.brake);
        world.engine.Step(kittest::kStep);
        const Vec3 v = body->velocity();
        if (SteeringController::Distance(car.transform().position(), goalPoint) < 1.0f &&
            std::hypot(v.x, v.z) <= 1.0f)
            break;
    }
    const Vec3 v = body->velocity();
    return {SteeringController::Distance(car.transform().position(), goalPoint), std::hypot(v.x, v.z), t};
}

TEST(SteeringControllerTest, AKitCarComesToAStandOnThePoint) {
    struct Case {
        const char* what;
        Vec3 goal;
        float heading;
        float seconds;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 70}, 0.0f, 20.0f},
        {"ahead and well to the right", {30, 0, 45}, 0.0f, 20.0f},
        {"ahead to the left, the car facing east", {40, 0, 25}, 90.0f, 20.0f},
        {"close behind: backs up and turns", {2, 0, -8}, 0.0f, 20.0f},
        {"beside the car, inside its turning circle", {4, 0, 1}, 0.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DriveResult r = DriveKitCar(c.goal, c.seconds, c.heading);
        EXPECT_LT(r.distance, 1.0f);
        EXPECT_LE(r.speed, 1.0f);
        EXPECT_LT(r.seconds, c.seconds);
    }
}

// --- The navigator in a small walled city, driving through the kit's own controls ----------------------

constexpr float kCityPitch = 40.0f;
constexpr float kCityRoad = 12.0f;

/// Three by three intersections `kCityPitch` apart (node_r_c at x = c·pitch, z = r·pitch), solid blocks
/// between the streets, the player seated in a car at node_0_0 facing north, traffic controller reading
/// the player's controls.
void BuildWalledCity(Engine& engine) {
    engine.ChangeScene(std::make_unique<Scene>(engine, "Walled", 1));
    Scene& scene = engine.activeScene();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const std::string id = "node_" + std::to_string(r) + "_" + std::to_string(c);
            GameObject& node = scene.CreateObject(id);
            node.SetId(id);
            node.transform().SetPosition({c * kCityPitch, 0, r * kCityPitch});
        }
    }
    for (int br = 0; br < 2; ++br) {
        for (int bc = 0; bc < 2; ++bc) {
            GameObject& block = scene.CreateObject("Block");
            block.transform().SetPosition({(bc + 0.5f) * kCityPitch, 0, (br + 0.5f) * kCityPitch});
            block.AddComponent<BoxCollider>().size = {kCityPitch - kCityRoad, 4, kCityPitch - kCityRoad};
        }
    }
    GameObject& character = scene.CreateObject("Player");
    character.SetTag("Player");
    character.AddComponent<BoxCollider>().size = {0.6f, 1, 0.6f};
    character.AddComponent<Rigidbody>().freezeRotation = true;
    character.AddComponent<CharacterUserInput>();
    character.AddComponent<CharacterMotion>();
    character.AddComponent<VehicleEntering>();
    GameObject& car = scene.CreateObject("Car");
    car.SetId("car");
    car.AddComponent<BoxCollider>().size = {2, 1, 4};
    car.AddComponent<Rigidbody>().mass = 1200.0f;
    car.AddComponent<CarDriving>();
    car.AddComponent<CarComponents>();
    car.AddComponent<AiDriving>();
    GameObject& cams = scene.CreateObject("Cameras");
    auto& vehicleCamera = scene.CreateObject("VehicleCamera", &cams.transform()).AddComponent<Camera>();
    vehicleCamera.SetEnabled(false);
    auto& playerCamera = scene.CreateObject("PlayerCamera", &cams.transform()).AddComponent<Camera>();
    playerCamera.target = &character.transform();
    auto& traffic = cams.AddComponent<TrafficController>();
    traffic.vehicleCamera = &vehicleCamera;
    traffic.playerCamera = &playerCamera;
    traffic.player = &character;
}

/// A headless run of the scene a test builds (the walled city unless it says otherwise), started, with the
/// player seated in its vehicle "car", the scene's streets and a player's controls.
class NavigatorTest : public ::testing::Test {
  protected:
    void Start(std::function<void(Engine&)> build = BuildWalledCity) {
        RunOptions options;
        options.memoryPrefs = true;
        options.headless = true;
        options.echoLog = false;
        options.seconds = 600;
        options.sceneBuilder = std::move(build);
        runner_ = std::make_unique<GameRunner>(options, err_);
        std::string error;
        ASSERT_TRUE(runner_->Start(error)) << error;
        runner_->RunFrame();
        scene_ = &runner_->engine().activeScene();
        car_ = scene_->FindById("car");
        TrafficController::instance->EnterVehicle(car_);
        runner_->RunFrame();
        streets_ = StreetGraph::FromScene(*scene_);
        controls_ = std::make_unique<AutopilotControls>(*runner_);
    }

    std::ostringstream err_;
    std::unique_ptr<GameRunner> runner_;
    Scene* scene_ = nullptr;
    GameObject* car_ = nullptr;
    StreetGraph streets_;
    std::unique_ptr<AutopilotControls> controls_;
};

TEST_F(NavigatorTest, DrivesAroundTheBlocksToAStopAndKeepsRight) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(streets_.size(), 9u);
    Navigator navigator;
    navigator.laneOffset = 2.5f;
    // Across the city to the middle of the street between node_2_1 and node_2_2: no straight way there.
    Destination to;
    to.point = {60, 0, 80};
    to.radius = 1.5f;
    bool arrived = false;
    float worstOffset = 0.0f;  // how far left of the road's middle the car ever was on the way north
    for (int frame = 0; frame < 60 * 90 && !arrived; ++frame) {
        controls_->BeginFrame();
        arrived = navigator.Update(*controls_, streets_, *car_, true, to, GameRunner::kFrameSeconds);
        const Vec3 at = car_->transform().position();
        if (at.z > 10 && at.z < 30 && std::fabs(at.x) < 6) worstOffset = std::min(worstOffset, at.x);
        runner_->RunFrame();
    }
    ASSERT_TRUE(arrived) << "the car stands at " << car_->transform().position().x << ", "
                         << car_->transform().position().z;
    const Vec3 v = car_->GetComponent<Rigidbody>()->velocity();
    EXPECT_LE(std::hypot(v.x, v.z), 1.0f);
    EXPECT_GT(worstOffset, -1.0f) << "driving north along x = 0 keeps to the right (x > 0)";
    EXPECT_LE(navigator.steering().stuckCount(), 1) << "the streets are open; it should never be stuck long";
}

TEST_F(NavigatorTest, GoesRoundAWalkerInTheWayInsteadOfCreepingBehindIt) {
    // The street north from node_0_0 with a walker strolling north on it, a little left of the line the car
    // keeps: the side away from it is the kerb of a block, so the car has to go round it on its left.
    const auto withWalker = [](Engine& engine) {
        BuildWalledCity(engine);
        Scene& scene = engine.activeScene();
        GameObject& far = scene.CreateObject("Far north");
        far.transform().SetPosition({2.0f, 0, 400});
        GameObject& walker = scene.CreateObject("Walker");
        walker.SetId("walker");
        walker.transform().SetPosition({2.0f, 0, 15});
        walker.AddComponent<BoxCollider>().size = {0.6f, 1.8f, 0.6f};
        auto& body = walker.AddComponent<Rigidbody>();
        body.mass = 70.0f;
        body.freezeRotation = true;
        walker.AddComponent<StreetPedestrian>().route = {&far};
    };
    ASSERT_NO_FATAL_FAILURE(Start(withWalker));
    GameObject& walker = *scene_->FindById("walker");

    const ObstacleMap buildings = ObstacleMap::FromScene(*scene_, 1.9f);
    Navigator navigator;
    navigator.laneOffset = 2.5f;
    navigator.SetObstacles(&buildings, nullptr);
    Destination to;
    to.point = {2.5f, 0, 70};
    to.radius = 1.5f;
    bool arrived = false;
    int frame = 0;
    for (; frame < 60 * 60 && !arrived; ++frame) {
        controls_->BeginFrame();
        arrived = navigator.Update(*controls_, streets_, *car_, true, to, GameRunner::kFrameSeconds);
        runner_->RunFrame();
    }
    ASSERT_TRUE(arrived) << "the car stands at " << car_->transform().position().x << ", "
                         << car_->transform().position().z;
    // Behind the walker all the way it would take some 40 s; pushing it along, some 17.
    EXPECT_LT(frame, 60 * 12) << "arrived after " << frame / 60 << " s";
    EXPECT_LT(walker.transform().position().z, to.point.z) << "the car went past the walker";
    EXPECT_FALSE(walker.GetComponent<StreetPedestrian>()->runOver);
    EXPECT_LE(navigator.steering().stuckCount(), 1);
}

TEST_F(NavigatorTest, PullsOutOntoTheStreetFromTheEdgeBeforeFollowingIt) {
    // On the street north from node_0_0, 20 m along, bound for node_2_1: standing at its edge the car first
    // pulls out onto the street 8 m ahead, then keeps right along it; in its lane it just drives on.
    ASSERT_NO_FATAL_FAILURE(Start());
    Destination to;
    to.point = {kCityPitch, 0, 2 * kCityPitch};
    struct Case {
        float x;  // across the street; its middle line is x = 0
        bool pullsOut;
    };
    for (const Case& c : {Case{5.0f, true}, Case{-5.0f, true}, Case{2.5f, false}}) {
        car_->transform().SetPosition({c.x, 0, 20});
        Navigator navigator;
        navigator.laneOffset = 2.5f;
        controls_->BeginFrame();
        navigator.Update(*controls_, streets_, *car_, true, to, GameRunner::kFrameSeconds);
        ASSERT_FALSE(navigator.route().empty());
        const Vec3 first = navigator.route().front();
        if (c.pullsOut) {
            EXPECT_NEAR(first.z, 28.0f, 1.0f) << c.x;
            EXPECT_NEAR(first.x, 2.5f, 1.0f) << c.x << ": onto the right-hand lane";
        } else {
            EXPECT_GT(first.z, 30.0f) << c.x << ": straight on to the next intersection";
        }
    }
}

/// The walled city with the player in its car, and the autopilot's context of a run there.
class ExitVehicleActivityTest : public NavigatorTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start());
        context_ = std::make_unique<AutopilotContext>(*runner_, transcript_);
    }
    /// Ticks `activity` a frame at a time until it ends or `seconds` pass.
    AutopilotActivity::Result Run(AutopilotActivity& activity, double seconds) {
        activity.Begin(*context_);
        AutopilotActivity::Result result = AutopilotActivity::Result::Working;
        for (int frame = 0; frame < seconds * 60 && result == AutopilotActivity::Result::Working; ++frame) {
            context_->controls.BeginFrame();
            result = activity.Tick(*context_);
            runner_->RunFrame();
        }
        return result;
    }

    std::ostringstream lines_;
    Transcript transcript_{lines_};
    std::unique_ptr<AutopilotContext> context_;
};

TEST_F(ExitVehicleActivityTest, GetsOutWithTheKeyAndSaysSo) {
    ExitVehicleActivity getOut(6.0, true);
    EXPECT_EQ(Run(getOut, 10.0), AutopilotActivity::Result::Done);
    EXPECT_EQ(AutopilotContext::Vehicle(), nullptr);
    EXPECT_NE(lines_.str().find("vehicle: out, on foot"), std::string::npos) << lines_.str();
}

TEST_F(ExitVehicleActivityTest, WaitsForTheCarToStandWhenAskedAndFailsAfterItsTime) {
    // Rolling at 12 m/s: pressing at once the player is out sooner than when the car must stand first.
    struct Case {
        bool standFirst;
        double limit;
        AutopilotActivity::Result result;
    };
    double took[2] = {0.0, 0.0};
    for (const Case& c : {Case{false, 10.0, AutopilotActivity::Result::Done},
                          Case{true, 10.0, AutopilotActivity::Result::Done},
                          Case{true, 0.2, AutopilotActivity::Result::Failed}}) {
        SCOPED_TRACE(c.standFirst ? "stand first" : "at once");
        TrafficController::instance->EnterVehicle(car_);
        runner_->RunFrame();
        ASSERT_NE(AutopilotContext::Vehicle(), nullptr);
        car_->GetComponent<Rigidbody>()->SetVelocity(car_->transform().forward() * 12.0f);
        ExitVehicleActivity getOut(c.limit, c.standFirst);
        const double start = context_->now();
        EXPECT_EQ(Run(getOut, 20.0), c.result);
        if (c.limit > 1.0) took[c.standFirst ? 1 : 0] = context_->now() - start;
    }
    EXPECT_LT(took[0], took[1]);
    EXPECT_NE(AutopilotContext::Vehicle(), nullptr) << "still seated after the short try";
}
}  // namespace
}  // namespace citydrive
