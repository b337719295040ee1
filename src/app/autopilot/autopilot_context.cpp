#include "app/autopilot/autopilot_context.h"

#include <cmath>

#include "app/game_runner.h"
#include "app/player_locator.h"
#include "engine/physics/rigidbody.h"
#include "hub/all_missions_manager.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_entering.h"

namespace citydrive {

namespace {

/// Half the width of the widest vehicle (the school bus) and a margin, metres.
constexpr float kVehicleClearance = 1.9f;
/// A walker's half width and a margin, metres.
constexpr float kWalkerClearance = 0.6f;
/// What a wait at a traffic light is worth in metres of street (some ten seconds of a light's cycle at
/// cruising speed): where a way without lights is little longer, the autopilot takes it, as a driver who
/// knows the city does.
constexpr float kSignalDelay = 150.0f;

}  // namespace

AutopilotContext::AutopilotContext(GameRunner& r, Transcript& t)
    : runner(r), engine(r.engine()), controls(r, r.options().demoGamepad), transcript(t) {
    navigator.SetObstacles(&drivingObstacles, &walkingObstacles);
}

void AutopilotContext::ReadMap(Scene& scene) {
    streets = StreetGraph::FromScene(scene, kSignalDelay);
    drivingObstacles = ObstacleMap::FromScene(scene, kVehicleClearance);
    walkingObstacles = ObstacleMap::FromScene(scene, kWalkerClearance);
}

double AutopilotContext::now() const {
    return static_cast<double>(runner.framesRun()) * GameRunner::kFrameSeconds;
}

void AutopilotContext::Say(std::string_view event, std::string_view detail) {
    transcript.Line(now(), event, detail);
}

void AutopilotContext::Problem(const std::string& what) {
    problems_.push_back(what);
    Say("problem", what);
}

AllMissionsManager* AutopilotContext::Hub() {
    AllMissionsManager* hub = MissionHub();
    return hub != nullptr && !hub->destroyed() ? hub : nullptr;
}

TrafficController* AutopilotContext::Traffic() {
    TrafficController* traffic = TrafficController::instance;
    return traffic != nullptr && !traffic->destroyed() ? traffic : nullptr;
}

GameObject* AutopilotContext::Vehicle() {
    TrafficController* traffic = Traffic();
    GameObject* vehicle = traffic != nullptr ? traffic->DrivenVehicle() : nullptr;
    return vehicle != nullptr && !vehicle->destroyed() ? vehicle : nullptr;
}

GameObject* AutopilotContext::Character() {
    TrafficController* traffic = Traffic();
    return traffic != nullptr && traffic->player != nullptr && !traffic->player->destroyed() ? traffic->player
                                                                                             : nullptr;
}

VehicleEntering* AutopilotContext::Entering() {
    GameObject* character = Character();
    return character != nullptr ? character->GetComponent<VehicleEntering>() : nullptr;
}

GameObject* AutopilotContext::Player() const {
    return FindPlayerObject(engine);
}

std::string AutopilotContext::DrivingType() {
    const AllMissionsManager* hub = Hub();
    return hub != nullptr ? hub->drivingCarType : "none";
}

float AutopilotContext::GroundSpeed(const GameObject& object) {
    const auto* body = object.GetComponent<Rigidbody>();
    if (body == nullptr) return 0.0f;
    const Vec3 v = body->velocity();
    return std::hypot(v.x, v.z);
}

bool AutopilotContext::GoTo(const Destination& to) {
    GameObject* player = Player();
    if (player == nullptr) {
        controls.Release();
        return false;
    }
    return navigator.Update(controls, streets, *player, Vehicle() != nullptr, to, dt);
}

void AutopilotContext::Hold() {
    if (Vehicle() != nullptr) {
        DriveCommand hold;
        hold.brake = 1.0f;
        controls.Drive(hold);
    } else {
        controls.Walk({0, 0});
    }
}

}  // namespace citydrive
