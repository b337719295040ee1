/*
 * Finds the player by falling through several sources in order, passing over a vehicle or
 * character that is destroyed; the character must also be active in its hierarchy.
 */
#include "app/player_locator.h"

#include "engine/engine.h"
#include "kit/traffic_controller.h"

namespace citydrive {

GameObject* FindPlayerObject(Engine& engine) {
    if (TrafficController* traffic = TrafficController::instance; traffic && !traffic->destroyed()) {
        if (GameObject* vehicle = traffic->DrivenVehicle(); vehicle && !vehicle->destroyed()) return vehicle;
        if (traffic->player && !traffic->player->destroyed() && traffic->player->activeInHierarchy())
            return traffic->player;
    }
    // The active scene goes first, so its tagged object wins over a persistent one.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        if (GameObject* tagged = scene->FindWithTag("Player")) return tagged;
    return nullptr;
}

}  // namespace citydrive
