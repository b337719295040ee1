/*
 * Checks whatever enters the trigger against the hub's current player and, on a match, hands over
 * to the scene's wasted screen.
 */
#include "frontend/wasted_trigger.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "frontend/wasted_manager.h"
#include "hub/all_missions_manager.h"

namespace citydrive {

void WastedTrigger::OnTriggerEnter(Collider& other) {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    // Comparing root objects lets a collider anywhere in the player's hierarchy count.
    if (player == nullptr || &other.transform().root().gameObject() != player) return;
    if (WastedManager::Instance == nullptr) {
        Log::Warning("WastedTrigger: the scene has no WastedManager; the player passes");
        return;
    }
    WastedManager::Instance->ShowWastedPanel();
}

CITYDRIVE_COMPONENT(WastedTrigger) {}

}  // namespace citydrive
