#include "kit/traffic_controller.h"

#include "engine/log.h"
#include "engine/models/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "kit/ai_driving.h"
#include "kit/bike_driving.h"
#include "kit/car_driving.h"
#include "kit/vehicle_gate.h"

namespace citydrive {

namespace {
VehicleDriving* DrivingOf(GameObject& vehicle) {
    if (auto* car = vehicle.GetComponent<CarDriving>()) return car;
    return vehicle.GetComponent<BikeDriving>();
}
}  // namespace

void TrafficController::Awake() {
    PublishInstance(instance);
}

bool TrafficController::IsDriving() const {
    return vehicleCamera != nullptr && vehicleCamera->isActiveAndEnabled();
}

GameObject* TrafficController::DrivenVehicle() const {
    if (!IsDriving() || vehicleCamera->target == nullptr) return nullptr;
    return &vehicleCamera->target->gameObject();
}

void TrafficController::EnterVehicle(GameObject* vehicle) {
    if (vehicle == nullptr || vehicleCamera == nullptr) {
        Log::Warningf("TrafficController on \"{}\": EnterVehicle needs a vehicle and a vehicleCamera",
                      name());
        return;
    }
    if (player != nullptr) player->SetActive(false);
    vehicleCamera->target = &vehicle->transform();
    vehicleCamera->SetEnabled(true);
    if (playerCamera != nullptr) playerCamera->SetEnabled(false);
    if (auto* ai = vehicle->GetComponent<AiDriving>()) ai->vehicleStatus = VehicleStatus::Player;
    if (auto* driving = DrivingOf(*vehicle)) driving->SetEnabled(true);
    if (VehicleGate* gate = Gate()) gate->OnPlayerSeated(*vehicle);
}

void TrafficController::LeaveVehicle() {
    GameObject* vehicle = DrivenVehicle();
    if (vehicle == nullptr) return;
    if (auto* ai = vehicle->GetComponent<AiDriving>()) ai->vehicleStatus = VehicleStatus::EmptyOn;
    if (auto* body = vehicle->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    if (player != nullptr) {
        const Transform& t = vehicle->transform();
        player->transform().SetPositionAndRotation(t.position() - t.right() * exitSideOffset, t.rotation());
        player->SetActive(true);
        if (playerCamera != nullptr) playerCamera->target = &player->transform();
    }
    vehicleCamera->SetEnabled(false);
    if (playerCamera != nullptr) playerCamera->SetEnabled(true);
    if (VehicleGate* gate = Gate()) gate->OnPlayerIdle();
}

CITYDRIVE_COMPONENT(TrafficController) {
    type.Field("vehicleCamera", &TrafficController::vehicleCamera)
        .Field("playerCamera", &TrafficController::playerCamera)
        .Field("player", &TrafficController::player)
        .Field("exitSideOffset", &TrafficController::exitSideOffset)
        .Operation("EnterVehicle", &TrafficController::EnterVehicle)
        .Operation("LeaveVehicle", &TrafficController::LeaveVehicle);
}

}  // namespace citydrive
