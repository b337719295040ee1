/*
 * Closes the showroom when the player leaves the exit volume, undoing what ShowroomTriggerEnter
 * set up through the shared manager.
 */
#include "shop/showroom_trigger_exit.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "shop/car_vendor_manager.h"
#include "shop/player_driven_vehicle.h"

namespace citydrive {

void ShowroomTriggerExit::CloseShowroom() {
    if (vendorManager == nullptr) {
        Log::Warningf("ShowroomTriggerExit on \"{}\": vendorManager is not set", name());
        return;
    }
    if (vendorManager->showroomTriggerEnter != nullptr) vendorManager->showroomTriggerEnter->SetActive(true);
    if (vendorManager->particleEffectCircle != nullptr) vendorManager->particleEffectCircle->SetActive(true);
    // A showroom car the player is driving stays active, so leaving in a purchase does not remove
    // it.
    vendorManager->DisableAllCars();
    gameObject().SetActive(false);
}

void ShowroomTriggerExit::OnTriggerExit(Collider& other) {
    // If both tests hold, the second call just sets the same states again.
    if (IsPlayerDrivenVehicle(other)) CloseShowroom();
    if (other.CompareTag("Player")) CloseShowroom();
}

CITYDRIVE_COMPONENT(ShowroomTriggerExit) {
    type.Field("vendorManager", &ShowroomTriggerExit::vendorManager);
}

}  // namespace citydrive
