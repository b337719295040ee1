#include "kit/vehicle_entering.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_gate.h"

namespace citydrive {

namespace {
TrafficController* Controller() {
    TrafficController* controller = TrafficController::instance;
    if (controller == nullptr) Log::Warning("VehicleEntering: there is no TrafficController in the scene");
    return controller;
}
}  // namespace

bool VehicleEntering::RequestEnter(GameObject* vehicle) {
    if (vehicle == nullptr) vehicle = nearbyVehicle;
    if (vehicle == nullptr || !enabled()) return false;
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanEnterOrLeave()) return false;
    TrafficController* controller = Controller();
    if (controller == nullptr || controller->IsDriving()) return false;
    controller->EnterVehicle(vehicle);
    return true;
}

bool VehicleEntering::RequestLeave() {
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanEnterOrLeave()) return false;
    TrafficController* controller = Controller();
    if (controller == nullptr || !controller->IsDriving()) return false;
    controller->LeaveVehicle();
    return true;
}

bool VehicleEntering::RequestLeaveByKey() {
    if (const VehicleGate* gate = TrafficController::Gate(); gate && !gate->CanUseKey()) return false;
    TrafficController* controller = Controller();
    if (controller == nullptr || !controller->IsDriving()) return false;
    controller->LeaveVehicle();
    return true;
}

CITYDRIVE_COMPONENT(VehicleEntering) {
    type.Field("nearbyVehicle", &VehicleEntering::nearbyVehicle)
        .Operation("EnterVehicle", &VehicleEntering::EnterVehicle)
        .Operation("LeaveVehicle", &VehicleEntering::LeaveVehicle);
}

}  // namespace citydrive
