#include "shop/vender_trigger.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "kit/vehicle_entering.h"
#include "shop/car_vendor_manager.h"
#include "shop/player_driven_vehicle.h"

namespace citydrive {

namespace {

/// The vehicle is the one a running level was started with: taking it away would leave the level running
/// with its vehicle gone.
bool UsedByARunningLevel(const GameObject& vehicle) {
    const AllMissionsManager* hub = MissionHub();
    return hub != nullptr && hub->inMission && hub->MissionUsedVehicle == &vehicle;
}

}  // namespace

void VenderTrigger::OnTriggerEnter(Collider& other) {
    GameObject& root = other.transform().root().gameObject();
    if (IsPlayerDrivenVehicle(other) && !UsedByARunningLevel(root)) {
        isOtherCarInside = true;
        carToDispose = &root;
    }
    if (!other.CompareTag("Player")) return;
    if (vendorManager == nullptr) {
        Log::Warningf("VenderTrigger on \"{}\": vendorManager is not set", name());
        return;
    }
    if (isOtherCarInside) {
        if (carToDispose != nullptr) carToDispose->SetActive(false);
        isOtherCarInside = false;
        carToDispose = nullptr;
        // Getting out of that car, the player would step on off the spot and shut the panel at once.
        if (auto* walker = root.GetComponent<VehicleEntering>();
            walker != nullptr && walker->phase() == VehicleEntering::Phase::SteppingOut)
            walker->PlaceAt(transform().position());
    }
    vendorManager->ShowCurrentCarUI();
}

void VenderTrigger::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player") || other.CompareTag("Vehicle")) {
        if (vendorManager != nullptr) {
            vendorManager->CloseShopWindow();
        } else {
            Log::Warningf("VenderTrigger on \"{}\": vendorManager is not set", name());
        }
    }
    // Once the car has been driven off the spot, it must not be hidden when the player next
    // arrives on foot.
    if (IsPlayerDrivenVehicle(other)) {
        isOtherCarInside = false;
        carToDispose = nullptr;
    }
}

CITYDRIVE_COMPONENT(VenderTrigger) {
    type.Field("vendorManager", &VenderTrigger::vendorManager)
        .Field("isOtherCarInside", &VenderTrigger::isOtherCarInside)
        .Field("carToDispose", &VenderTrigger::carToDispose);
}

}  // namespace citydrive
