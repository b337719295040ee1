/*
 * Moves the player between walking and driving, and feeds the controls to the driven vehicle.
 * There is no separate driving flag: the enabled state of the vehicle camera is the state, and its
 * target names the vehicle. EnterVehicle() and Unseat() therefore switch cameras, character and
 * vehicle in a fixed order, and the gate hears of a change only after it is complete.
 * LeaveVehicle() and ExitVehicleSeat() share Unseat() and differ in where the character appears
 * and whether the gate is told.
 */
#include "kit/traffic_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/models/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"
#include "kit/bike_driving.h"
#include "kit/car_driving.h"
#include "kit/vehicle_entering.h"
#include "kit/vehicle_gate.h"

namespace citydrive {

namespace {
constexpr float kDoorGap = 0.6f;  // metres between the vehicle's side and the character at the door

// A car component wins over a bike one; null when the vehicle has neither, which callers check.
VehicleDriving* DrivingOf(GameObject& vehicle) {
    if (auto* car = vehicle.GetComponent<CarDriving>()) return car;
    return vehicle.GetComponent<BikeDriving>();
}

/// The camera taking over starts where the other one was, so the view glides instead of jumping.
void HandOver(Camera* from, Camera* to) {
    if (from == nullptr || to == nullptr) return;
    const Vec3 at = from->transform().position();
    Vec3 p = to->transform().position();
    // Takes over x and z but keeps its own height: a camera at height 30 stays at 30 wherever the
    // other one was.
    to->transform().SetPosition({at.x, p.y, at.z});
}
}  // namespace

void TrafficController::Awake() {
    PublishInstance(instance);
    // Fills in a target only when the scene data gave the camera none.
    if (playerCamera != nullptr && playerCamera->target == nullptr && player != nullptr)
        playerCamera->target = &player->transform();
}

bool TrafficController::IsDriving() const {
    return vehicleCamera != nullptr && vehicleCamera->isActiveAndEnabled();
}

GameObject* TrafficController::DrivenVehicle() const {
    if (!IsDriving() || vehicleCamera->target == nullptr) return nullptr;
    return &vehicleCamera->target->gameObject();
}

void TrafficController::Update() {
    GameObject* vehicle = DrivenVehicle();
    if (vehicle == nullptr) return;
    const Input& input = Input::Current();
    if (useInput) {
        if (VehicleDriving* driving = DrivingOf(*vehicle)) {
            // Space counts as full braking and the stronger input wins: an axis at 0.4 with Space
            // held gives 1.
            const float brake = std::max(input.GetKey(Key::Space) ? 1.0f : 0.0f, input.GetAxis("Brake"));
            driving->SetInputs(input.GetAxis("Vertical"), input.GetAxis("Horizontal"), brake);
            driving->hornInput = input.GetKey(Key::H);
        }
    }
    // Outside the useInput test, so the key still works while code sets the driving inputs.
    if (input.GetKeyDown(Key::E) && player != nullptr)
        if (auto* entering = player->GetComponent<VehicleEntering>()) entering->RequestLeaveByKey();
}

void TrafficController::EnterVehicle(GameObject* vehicle) {
    if (vehicle == nullptr || vehicleCamera == nullptr) {
        Log::Warningf("TrafficController on \"{}\": EnterVehicle needs a vehicle and a vehicleCamera",
                      name());
        return;
    }
    if (player != nullptr) player->SetActive(false);
    vehicleCamera->target = &vehicle->transform();
    // Must come before the camera is enabled, because that is what makes IsDriving() true. When
    // changing straight from one vehicle to another, the camera is already in use and is not
    // moved.
    if (!IsDriving()) HandOver(playerCamera, vehicleCamera);
    vehicleCamera->SetEnabled(true);
    if (playerCamera != nullptr) playerCamera->SetEnabled(false);
    if (auto* ai = vehicle->GetComponent<AiDriving>()) {
        ai->vehicleStatus = VehicleStatus::Player;
        ai->SetHeld(false);
    }
    if (auto* driving = DrivingOf(*vehicle)) {
        // Clears the full brake that Unseat() may have left on this vehicle.
        driving->SetInputs(0.0f, 0.0f, 0.0f);
        driving->SetEnabled(true);
    }
    if (VehicleGate* gate = Gate()) gate->OnPlayerSeated(*vehicle);
}

GameObject* TrafficController::Unseat(bool atDoor) {
    // Read first, since disabling the vehicle camera further down would make it null.
    GameObject* vehicle = DrivenVehicle();
    if (vehicle == nullptr) return nullptr;
    if (auto* ai = vehicle->GetComponent<AiDriving>()) ai->vehicleStatus = VehicleStatus::EmptyOn;
    // The driving component stays enabled, holding the brake fully on with no throttle or
    // steering.
    if (auto* driving = DrivingOf(*vehicle)) driving->SetInputs(0.0f, 0.0f, 1.0f);
    if (auto* body = vehicle->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    if (player != nullptr) {
        const Transform& t = vehicle->transform();
        // Placed while still inactive, so the character does not show up for a moment where it got
        // in.
        player->transform().SetPositionAndRotation(atDoor ? DoorPoint(*vehicle) : ExitPoint(*vehicle),
                                                   t.rotation());
        player->SetActive(true);
        if (playerCamera != nullptr) playerCamera->target = &player->transform();
    }
    HandOver(vehicleCamera, playerCamera);
    vehicleCamera->SetEnabled(false);
    if (playerCamera != nullptr) playerCamera->SetEnabled(true);
    return vehicle;
}

void TrafficController::LeaveVehicle() {
    if (Unseat(false) == nullptr) return;
    if (VehicleGate* gate = Gate()) gate->OnPlayerIdle();
}

GameObject* TrafficController::ExitVehicleSeat() {
    return Unseat(true);
}

float TrafficController::HalfWidth(const GameObject& vehicle) const {
    if (const auto* box = vehicle.GetComponent<BoxCollider>())
        return std::fabs(box->size.x * vehicle.transform().lossyScale().x) * 0.5f;
    return 1.0f;
}

bool TrafficController::LeftSideBlocked(const GameObject& vehicle) const {
    const Transform& t = vehicle.transform();
    // For a vehicle 1.8 m wide the probe is centred 0.9 + 0.6 = 1.5 m to the left. Its 0.4 m
    // radius is smaller than the gap, so it ends short of the vehicle's side.
    const Vec3 door = t.position() - t.right() * (HalfWidth(vehicle) + kDoorGap);
    PhysicsWorld& physics = vehicle.scene().engine().physics();
    const QueryFilter filter{false, &const_cast<Transform&>(t).root()};
    // The character's own colliders do not block the door, as it may be standing there already.
    for (Collider* c : physics.OverlapCircle(door, 0.4f, filter))
        if (player == nullptr || !c->transform().IsChildOf(player->transform())) return true;
    return false;
}

Vec3 TrafficController::DoorPoint(const GameObject& vehicle) const {
    const Transform& t = vehicle.transform();
    // The right side is taken without a check of its own when the left is blocked.
    const float side = LeftSideBlocked(vehicle) ? 1.0f : -1.0f;
    return t.position() + t.right() * (side * (HalfWidth(vehicle) + kDoorGap));
}

Vec3 TrafficController::ExitPoint(const GameObject& vehicle) const {
    const Transform& t = vehicle.transform();
    const float side = LeftSideBlocked(vehicle) ? 1.0f : -1.0f;
    // Measured from the vehicle's position and never nearer than the door: with an offset of 3,
    // half a width of 0.9 gives 3, while 2.8 gives 3.4.
    return t.position() + t.right() * (side * std::max(exitSideOffset, HalfWidth(vehicle) + kDoorGap));
}

CITYDRIVE_COMPONENT(TrafficController) {
    type.Field("vehicleCamera", &TrafficController::vehicleCamera)
        .Field("playerCamera", &TrafficController::playerCamera)
        .Field("player", &TrafficController::player)
        .Field("exitSideOffset", &TrafficController::exitSideOffset)
        .Field("useInput", &TrafficController::useInput)
        .Operation("EnterVehicle", &TrafficController::EnterVehicle)
        .Operation("LeaveVehicle", &TrafficController::LeaveVehicle);
}

}  // namespace citydrive
