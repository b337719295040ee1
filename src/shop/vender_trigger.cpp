/*
 * Opens and closes the shop panel for the sales spot, and remembers a car the player drove in.
 * OnTriggerEnter stores that car's root, and a later entry by a collider tagged Player hides it
 * before the panel opens.
 */
#include "shop/vender_trigger.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "shop/car_vendor_manager.h"
#include "shop/player_driven_vehicle.h"

namespace citydrive {

void VenderTrigger::OnTriggerEnter(Collider& other) {
    if (IsPlayerDrivenVehicle(other)) {
        isOtherCarInside = true;
        carToDispose = &other.transform().root().gameObject();
    }
    if (!other.CompareTag("Player")) return;
    if (vendorManager == nullptr) {
        Log::Warningf("VenderTrigger on \"{}\": vendorManager is not set", name());
        return;
    }
    // Must run before ShowCurrentCarUI, so the car left on the spot is gone when the showroom's
    // own is placed there.
    if (isOtherCarInside) {
        if (carToDispose != nullptr) carToDispose->SetActive(false);
        isOtherCarInside = false;
        carToDispose = nullptr;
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
