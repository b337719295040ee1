/*
 * Opens the showroom when a player or vehicle leaves the entrance volume, then hands over to the
 * exit trigger.
 */
#include "shop/showroom_trigger_enter.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "shop/car_vendor_manager.h"

namespace citydrive {

void ShowroomTriggerEnter::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player") && !other.CompareTag("Vehicle")) return;
    // Returning here leaves the entrance active, so the next passage tries again.
    if (vendorManager == nullptr) {
        Log::Warningf("ShowroomTriggerEnter on \"{}\": vendorManager is not set", name());
        return;
    }
    if (vendorManager->particleEffectCircle != nullptr) vendorManager->particleEffectCircle->SetActive(false);
    vendorManager->ShowFirstCar();
    if (vendorManager->showroomTriggerExit != nullptr) vendorManager->showroomTriggerExit->SetActive(true);
    // ShowroomTriggerExit turns this object back on through the manager's showroomTriggerEnter.
    gameObject().SetActive(false);
}

CITYDRIVE_COMPONENT(ShowroomTriggerEnter) {
    type.Field("vendorManager", &ShowroomTriggerEnter::vendorManager);
}

}  // namespace citydrive
