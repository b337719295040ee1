/*
 * Turns the player's collider contacts into mission offers and reached goals. The contact handlers
 * test the shared flag `isTriggerActive` first and the Reached handlers set it, so further
 * callbacks of one contact fall through until a starter is left, the trigger is reset or it is
 * enabled again. Starters talk to the kind's manager and the hub, waypoints to their level.
 * VehicleWaypointStep and VehicleTriggerLeft stand in for the plain enter and exit where the
 * vehicle and its speed matter.
 */
#include "missions/mission_trigger.h"

#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/objects.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_level.h"
#include "missions/mission_links.h"
#include "missions/mission_manager.h"
#include "state/audio_manager.h"

namespace citydrive {

void MissionTrigger::OnEnable() {
    isTriggerActive = false;
}

bool MissionTrigger::IsPlayer(Collider& other) {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    // The collider may sit on a child of the player, so its root object is compared, by address.
    // Without a current player nothing matches.
    return player != nullptr && &other.transform().root().gameObject() == player;
}

void MissionTrigger::OnTriggerEnter(Collider& other) {
    if (isTriggerActive || !IsPlayer(other)) return;
    if (IsStarter()) {
        StarterReached();
    } else if (IsWaypoint()) {
        WaypointReached();
    }
}

void MissionTrigger::OnTriggerExit(Collider& other) {
    if (!isTriggerActive || !IsStarter() || !IsPlayer(other)) return;
    StarterLeft();
}

void MissionTrigger::ResetTrigger() {
    isTriggerActive = false;
}

void MissionTrigger::StarterReached() {
    MissionManager* manager = Manager();
    AllMissionsManager* hub = MissionHub(*this);
    // Returns before the flag is set, so a later contact can try again once both exist.
    if (manager == nullptr || hub == nullptr) {
        if (manager == nullptr)
            Log::Warningf("{} on \"{}\": no mission manager to offer the level", typeName(), name());
        return;
    }
    if (manager->kind().requiresVehicle && carTypeAllowed != hub->drivingCarType) {
        manager->ShowVehicleNotAllowed();
    } else {
        manager->PromoteMissionStart(MissionID);
        hub->RegisterMissionStartVehicle(AllMissionsManager::CurrentPlayer());
    }
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundMissionStarter();
    // Set for a refused vehicle as well: OnTriggerExit skips a trigger whose flag is false, and
    // StarterLeft would then not run.
    isTriggerActive = true;
}

void MissionTrigger::WaypointReached() {
    if (MissionLevel* level = Level()) {
        level->ReachCheckpoint();
    } else {
        Log::Warningf("{} on \"{}\": waypoint without a level", typeName(), name());
    }
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundCheckpointCompleted();
    // The quaternion is given w first, so this is no rotation: the effect does not turn with the
    // trigger.
    if (effectUsed) Instantiate(*effectUsed, transform().position(), Quat{1, 0, 0, 0});
    // Leaving does not clear the flag of a waypoint, so the goal counts once until OnEnable or
    // ResetTrigger.
    isTriggerActive = true;
}

void MissionTrigger::StarterLeft() {
    if (MissionManager* manager = Manager()) {
        manager->CancelPromotMissionStart();
        if (manager->kind().resetsSpecialStarterUI)
            if (AllMissionsManager* hub = MissionHub(*this)) hub->ResetSpecialMissionStarterUI();
    }
    isTriggerActive = false;
}

float MissionTrigger::PlayerSpeed() {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    const Rigidbody* body = player != nullptr ? player->GetComponent<Rigidbody>() : nullptr;
    // The whole velocity vector counts, vertical part included: (3, 0, 4) gives 5.
    return body != nullptr ? glm::length(body->velocity()) : 0.0f;
}

void MissionTrigger::VehicleWaypointStep(Collider& other) {
    if (isTriggerActive || !IsWaypoint() || !IsPlayer(other)) return;
    AllMissionsManager* hub = MissionHub(*this);
    if (hub == nullptr) return;
    if (carTypeAllowed != hub->drivingCarType) {
        if (MissionManager* manager = Manager()) manager->ShowVechileNotAllowedCheckPoint();
        // The flag stays false, so changing to the allowed vehicle inside the trigger can still
        // reach the goal on a later call.
        return;
    }
    // A speed of 1.0 counts as standing and 1.1 does not; the untouched flag lets the next step
    // test again.
    if (PlayerSpeed() > kStoppedSpeed) return;
    WaypointReached();
}

void MissionTrigger::VehicleTriggerLeft(Collider& other) {
    if (!isTriggerActive || !IsPlayer(other)) return;
    if (IsWaypoint()) {
        if (MissionManager* manager = Manager()) manager->RemoveVehicleNotAllowedCheckPoint();
    } else if (IsStarter()) {
        StarterLeft();
    }
}

CITYDRIVE_COMPONENT(MissionTrigger) {
    type.Field("TriggerType", &MissionTrigger::TriggerType)
        .Field("MissionID", &MissionTrigger::MissionID)
        .Field("isTriggerActive", &MissionTrigger::isTriggerActive)
        .Field("carTypeAllowed", &MissionTrigger::carTypeAllowed)
        .Operation("ResetTrigger", &MissionTrigger::ResetTrigger);
}

}  // namespace citydrive
