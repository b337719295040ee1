/*
 * Checks the collider's root object, since the collider may belong to a child part while AiDriving
 * sits on the root.
 */
#include "shop/player_driven_vehicle.h"

#include "engine/physics/collider.h"
#include "kit/ai_driving.h"

namespace citydrive {

bool IsPlayerDrivenVehicle(Collider& other) {
    const AiDriving* driver = other.transform().root().gameObject().GetComponent<AiDriving>();
    return driver != nullptr && driver->vehicleStatus == VehicleStatus::Player;
}

}  // namespace citydrive
