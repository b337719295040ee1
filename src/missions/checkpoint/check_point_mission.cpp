/*
 * Shows a level's whole course while leaving just one checkpoint able to count, and ties the level
 * to the checkpoint race manager.
 */
#include "missions/checkpoint/check_point_mission.h"

#include "engine/models/renderer.h"
#include "engine/models/waypoint_marker.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "missions/checkpoint/check_point_mission_trigger.h"
#include "missions/checkpoint/checkpoint_mission_manager.h"

namespace citydrive {

void CheckPointMission::ShowCheckpoint(int32_t num) {
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        GameObject* checkpoint = checkpoints[i];
        if (checkpoint == nullptr) continue;
        checkpoint->SetActive(true);
        // With num 2 of four checkpoints, index 2 is switched on and 0, 1 and 3 are dimmed. A num
        // outside the list matches none, so all are dimmed.
        const bool current = static_cast<int64_t>(i) == num;
        if (auto* volume = checkpoint->GetComponent<Collider>()) volume->SetEnabled(current);
        // Clearing the handled flag lets a checkpoint reached in an earlier run count again.
        if (current)
            if (auto* trigger = checkpoint->GetComponent<CheckPointMissionTrigger>())
                trigger->isTriggerActive = false;
        if (auto* marker = checkpoint->GetComponentInChildren<WaypointMarker>(true))
            marker->SetEnabled(current);
        // The sprite list may be shorter than the checkpoint list; checkpoints beyond its end just
        // keep their tint.
        if (i < checkpointsSprites.size() && checkpointsSprites[i])
            checkpointsSprites[i]->color = current ? activeCheckpointColor : disabledCheckpointColor;
    }
}

MissionManager* CheckPointMission::Manager() const {
    return checkpointMissionManager::instance;
}

CITYDRIVE_COMPONENT(CheckPointMission) {
    type.Base<MissionLevel>()
        .Field("checkpointsSprites", &CheckPointMission::checkpointsSprites)
        .Field("disabledCheckpointColor", &CheckPointMission::disabledCheckpointColor)
        .Field("activeCheckpointColor", &CheckPointMission::activeCheckpointColor);
}

}  // namespace citydrive
