/*
 * Builds scenes by hand and moves them forward only when a test calls Steps or Seconds, so nothing
 * happens between two calls and a test can set fields in the gap. The factory methods create
 * objects in the engine's active scene and return references, which the test then links up through
 * node links, driver targets or spawner pools. Player fills in the controller, camera and
 * character pointers, which are null before it runs. It also registers the gate through a static
 * call, which the destructor undoes.
 */
#pragma once
// A small city for the kit's tests, built in code: cars with bodies and driving components, lane nodes,
// the walking character, the traffic controller with its two cameras, and a gate that records what the kit
// tells it and refuses what the test says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "kit/ai_driving.h"
#include "kit/bike_components.h"
#include "kit/bike_driving.h"
#include "kit/car_components.h"
#include "kit/car_driving.h"
#include "kit/character_motion.h"
#include "kit/character_user_input.h"
#include "kit/lane_node.h"
#include "kit/street_pedestrian.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_entering.h"
#include "kit/vehicle_gate.h"

namespace citydrive::kittest {

constexpr float kStep = 0.02f;  // one frame = one physics step

/// The game's side of the gate, as a test sees it.
class RecordingGate : public VehicleGate {
  public:
    // Stays set until the test clears it; the callbacks below reset only busy. It blocks entering
    // and leaving but not the key.
    bool frozen = false;  // InOutOfCarFrozen
    bool busy = false;    // IsPlayerBusy
    int seated = 0;
    int idle = 0;
    GameObject* seatedIn = nullptr;

    bool CanEnterOrLeave() const override { return !frozen && !busy; }
    bool CanUseKey() const override { return !busy; }
    // Clearing busy here and in OnPlayerIdle ends a busy spell that a test began, so it lasts only
    // until the next callback.
    void OnPlayerSeated(GameObject& vehicle) override {
        ++seated;
        seatedIn = &vehicle;
        busy = false;
    }
    void OnPlayerIdle() override {
        ++idle;
        busy = false;
    }
};

class KitWorld {
  public:
    Engine engine;
    // Bound from engine, so it has to stay declared after it: members are initialised in
    // declaration order.
    Scene& scene = engine.activeScene();
    TrafficController* traffic = nullptr;
    Camera* vehicleCamera = nullptr;
    Camera* playerCamera = nullptr;
    GameObject* character = nullptr;
    RecordingGate gate;

    KitWorld() { engine.log().SetEcho(false); }
    // Runs before the members are destroyed, so the gate is still alive while it is unregistered;
    // otherwise the static registration would outlive it. The call is made even if Player was
    // never used.
    ~KitWorld() { TrafficController::UnregisterGate(&gate); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Adding a half rounds to the nearest step, since a quotient just under a whole number would
    // otherwise lose one in the cast. 8.5 s gives 425 steps.
    void Seconds(float s) { Steps(static_cast<int>(s / kStep + 0.5f)); }

    // Heading 0 faces +z and 90 faces +x. The car has no target node or route yet; a test that
    // wants it on a particular lane sets one before stepping.
    GameObject& Car(const std::string& name, const Vec3& at, float headingDegrees = 0.0f,
                    VehicleStatus status = VehicleStatus::EmptyOff) {
        GameObject& car = scene.CreateObject(name);
        car.transform().SetPositionAndRotation(at, YawDegrees(headingDegrees));
        car.AddComponent<BoxCollider>().size = {2, 1, 4};
        car.AddComponent<Rigidbody>().mass = 1200.0f;
        car.AddComponent<CarDriving>();
        car.AddComponent<CarComponents>();
        car.AddComponent<AiDriving>().vehicleStatus = status;
        return car;
    }
    // Unlike Car, this leaves the driver's vehicleStatus at the component's own default.
    GameObject& Bike(const std::string& name, const Vec3& at) {
        GameObject& bike = scene.CreateObject(name);
        bike.transform().SetPosition(at);
        bike.AddComponent<BoxCollider>().size = {0.8f, 1, 2};
        bike.AddComponent<Rigidbody>().mass = 250.0f;
        bike.AddComponent<BikeDriving>();
        bike.AddComponent<BikeComponents>();
        bike.AddComponent<AiDriving>();
        return bike;
    }
    LaneNode& Node(const std::string& name, const Vec3& at, bool sidewalk = false) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        auto& node = o.AddComponent<LaneNode>();
        node.sidewalk = sidewalk;
        return node;
    }
    GameObject& Point(const std::string& name, const Vec3& at) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(at);
        return o;
    }
    GameObject& Pedestrian(const std::string& name, const Vec3& at) {
        GameObject& p = scene.CreateObject(name);
        p.transform().SetPosition(at);
        p.AddComponent<SphereCollider>().radius = 0.3f;
        auto& body = p.AddComponent<Rigidbody>();
        body.mass = 70.0f;
        // Contacts can push the walker but not tip it over.
        body.freezeRotation = true;
        p.AddComponent<StreetPedestrian>();
        return p;
    }

    /// The walking character, both cameras and the controller; the gate registered.
    void Player(const Vec3& at = {0, 0, 0}) {
        character = &scene.CreateObject("Player");
        character->SetTag("Player");
        character->transform().SetPosition(at);
        character->AddComponent<BoxCollider>().size = {0.6f, 1, 0.6f};
        character->AddComponent<Rigidbody>().freezeRotation = true;
        character->AddComponent<CharacterUserInput>();
        character->AddComponent<CharacterMotion>();
        character->AddComponent<VehicleEntering>();

        GameObject& cams = scene.CreateObject("Cameras");
        GameObject& vc = scene.CreateObject("VehicleCamera", &cams.transform());
        vehicleCamera = &vc.AddComponent<Camera>();
        // The character starts on foot, so only the player's camera is left enabled.
        vehicleCamera->SetEnabled(false);
        GameObject& pc = scene.CreateObject("PlayerCamera", &cams.transform());
        playerCamera = &pc.AddComponent<Camera>();
        playerCamera->target = &character->transform();
        traffic = &cams.AddComponent<TrafficController>();
        traffic->vehicleCamera = vehicleCamera;
        traffic->playerCamera = playerCamera;
        traffic->player = character;
        TrafficController::RegisterGate(&gate);
    }
    // Dereferences character, so Player must have run first.
    VehicleEntering& entering() { return *character->GetComponent<VehicleEntering>(); }

    /// A straight one-way lane north from the origin: `nodes` points `spacing` metres apart.
    std::vector<LaneNode*> StraightLane(int nodes = 11, float spacing = 30.0f) {
        std::vector<LaneNode*> lane;
        for (int i = 0; i < nodes; ++i) lane.push_back(&Node("L" + std::to_string(i), {0, 0, spacing * i}));
        // The last node keeps an empty next, so the lane is a dead end. Comparing i + 1 avoids the
        // unsigned wrap that size() - 1 would give for an empty lane.
        for (size_t i = 0; i + 1 < lane.size(); ++i) lane[i]->next = {lane[i + 1]};
        return lane;
    }

    /// A one-way ring road round a 200 m square (clockwise seen from above), nodes every 20 m, with a
    /// north-south street through the middle forking off the north side; and a two-way sidewalk ring 8 m
    /// inside it.
    void CityLoop() {
        const float h = 100.0f;
        std::vector<Vec3> ring;
        // Each side includes its first corner and leaves its last to the next side, so no corner
        // is doubled: 10 nodes a side, 40 in all. The coordinates are whole numbers, exact in
        // float, so the end tests are reliable.
        for (float x = -h; x < h; x += 20.0f) ring.push_back({x, 0, h});
        for (float z = h; z > -h; z -= 20.0f) ring.push_back({h, 0, z});
        for (float x = h; x > -h; x -= 20.0f) ring.push_back({x, 0, -h});
        for (float z = -h; z < h; z += 20.0f) ring.push_back({-h, 0, z});
        std::vector<LaneNode*> road;
        for (size_t i = 0; i < ring.size(); ++i) road.push_back(&Node("Road" + std::to_string(i), ring[i]));
        for (size_t i = 0; i < road.size(); ++i) road[i]->next = {road[(i + 1) % road.size()]};
        // The first side starts at x = -100, so index 5 lies at -100 + 5 * 20 = 0. Inserting ring
        // nodes or changing their spacing shifts this index and the 25 below.
        LaneNode* fork = road[5];  // (0, 0, 100)
        LaneNode* previous = fork;
        for (float z = 80.0f; z > -h; z -= 20.0f) {
            LaneNode& n = Node("Middle" + std::to_string(static_cast<int>(z)), {0, 0, z});
            // Appending keeps the fork's existing link along the ring and adds the street as a
            // second choice. The nodes run from z = 80 to -80.
            previous->next.push_back(&n);
            previous = &n;
        }
        previous->next = {road[25]};  // (0, 0, -100), heading west
        const float w = h - 8.0f;
        std::vector<LaneNode*> walk;
        // The side is 184 m long, which 23 divides into 8 nodes, giving 32 for the whole walk.
        for (float x = -w; x < w; x += 23.0f) walk.push_back(&Node("Walk", {x, 0, w}, true));
        for (float z = w; z > -w; z -= 23.0f) walk.push_back(&Node("Walk", {w, 0, z}, true));
        for (float x = w; x > -w; x -= 23.0f) walk.push_back(&Node("Walk", {x, 0, -w}, true));
        for (float z = -w; z < w; z += 23.0f) walk.push_back(&Node("Walk", {-w, 0, z}, true));
        // Links each node to the one ahead and the one behind. Adding size() before subtracting 1
        // keeps the unsigned index from wrapping: node 0 gets 1 and 31.
        for (size_t i = 0; i < walk.size(); ++i)
            walk[i]->next = {walk[(i + 1) % walk.size()], walk[(i + walk.size() - 1) % walk.size()]};
    }
};

}  // namespace citydrive::kittest
