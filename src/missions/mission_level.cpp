/*
 * Runs one level as an ordered row of goals of which at most one is active.
 * StartMissionPrepareration shows the first goal and moves the player to the start; each
 * ReachCheckpoint call then moves on by one, and the call that passes the last goal tells the
 * mission manager to finish the level. `checkPointIndex` carries the progress between calls.
 */
#include "missions/mission_level.h"

#include "engine/log.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_links.h"
#include "missions/mission_manager.h"

namespace citydrive {

void MissionLevel::StartMissionPrepareration() {
    checkPointIndex = 0;
    ShowCheckpoint(0);
    PositionPlayer(startingPoint);
}

// An index outside the list matches no goal and so hides them all. Empty entries are skipped but
// still take up an index.
void MissionLevel::ShowCheckpoint(int32_t num) {
    // Only the current goal exists in the world, so goals count one at a time and in their order.
    for (int32_t i = 0; i < goalCount(); ++i)
        if (GameObject* goal = checkpoints[static_cast<size_t>(i)]) goal->SetActive(i == num);
}

// With three goals the index goes 0, 1, 2, then 3, which equals the count and ends the level;
// CurrentGoal returns null from then on.
void MissionLevel::ReachCheckpoint() {
    checkPointIndex += 1;
    if (checkPointIndex < goalCount()) {
        ShowCheckpoint(checkPointIndex);
        return;
    }
    if (MissionManager* manager = Manager()) {
        manager->FinishLevel();
    } else {
        Log::Warningf("{} on \"{}\": its mission manager is not in the scene; the level cannot finish",
                      typeName(), name());
    }
    DisableAllcheckPoints();
}

void MissionLevel::DisableAllcheckPoints() {
    for (GameObject* goal : checkpoints)
        if (goal) goal->SetActive(false);
}

// Without a hub nothing moves. With one, the vehicle state is reset at the end on every path, even
// when there is no starting point.
void MissionLevel::PositionPlayer(GameObject* to) {
    AllMissionsManager* hub = MissionHub(*this);
    if (hub == nullptr) return;
    if (to == nullptr) {
        Log::Warningf("{} on \"{}\": no starting point; the player stays where it is", typeName(), name());
    } else if (hub->IsPlayerInAnotherVehicle()) {
        // The player walks while the vehicle the mission was offered in stands elsewhere: the vehicle goes
        // to the start and the character is brought beside it by ResetMissionVehicleState.
        if (GameObject* vehicle = hub->MissionUsedVehicle)
            vehicle->transform().SetPositionAndRotation(to->transform().position(),
                                                        to->transform().rotation());
    } else {
        // The player is placed before the hub is asked to show the mission car.
        if (GameObject* player = AllMissionsManager::CurrentPlayer())
            player->transform().SetPositionAndRotation(to->transform().position(),
                                                       to->transform().rotation());
        hub->ShowMissionCar();
    }
    hub->ResetMissionVehicleState();
}

// The bounds check covers the finished level, whose index is one past the last goal, and an empty
// list.
GameObject* MissionLevel::CurrentGoal() const {
    if (checkPointIndex < 0 || checkPointIndex >= goalCount()) return nullptr;
    return checkpoints[static_cast<size_t>(checkPointIndex)];
}

CITYDRIVE_COMPONENT(MissionLevel) {
    type.Field("checkpoints", &MissionLevel::checkpoints)
        .Field("startingPoint", &MissionLevel::startingPoint)
        .Field("checkPointIndex", &MissionLevel::checkPointIndex)
        .Operation("StartMissionPrepareration", &MissionLevel::StartMissionPrepareration)
        .Operation("ShowCheckpoint", &MissionLevel::ShowCheckpoint)
        .Operation("ReachCheckpoint", &MissionLevel::ReachCheckpoint)
        .Operation("DisableAllcheckPoints", &MissionLevel::DisableAllcheckPoints)
        .Operation("PositionPlayer", &MissionLevel::PositionPlayer);
}

}  // namespace citydrive
