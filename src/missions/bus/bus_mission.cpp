/*
 * Steps a bus level through its goals together with BusMissionManager: reaching a goal raises the
 * index and starts the stop, and the manager calls ConfirmCheckPoint when the stop is over.
 */
#include "missions/bus/bus_mission.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "missions/bus/bus_mission_manager.h"

namespace citydrive {

MissionManager* BusMission::Manager() const {
    return BusMissionManager::instance;
}

void BusMission::ReachCheckpoint() {
    // Raised before the manager is called, because ReachInterestPoint reads it as the number of
    // goals reached.
    checkPointIndex += 1;
    if (BusMissionManager* manager = BusMissionManager::instance) {
        manager->ReachInterestPoint();
    } else {
        Log::Warningf("BusMission on \"{}\": no BusMissionManager in the scene for the stop at goal {}",
                      name(), checkPointIndex - 1);
    }
}

void BusMission::ConfirmCheckPoint() {
    // With four goals, indexes 1 to 3 show the next goal and 4 finishes the level.
    if (checkPointIndex < goalCount()) {
        ShowCheckpoint(checkPointIndex);
        return;
    }
    if (BusMissionManager* manager = BusMissionManager::instance) {
        manager->FinishLevel();
    } else {
        Log::Warningf("BusMission on \"{}\": no BusMissionManager in the scene; the level cannot finish",
                      name());
    }
    DisableAllcheckPoints();
}

CITYDRIVE_COMPONENT(BusMission) {
    type.Base<MissionLevel>()
        .Field("pedestrains", &BusMission::pedestrains)
        .Field("isInversed", &BusMission::isInversed)
        .Operation("ConfirmCheckPoint", &BusMission::ConfirmCheckPoint);
}

}  // namespace citydrive
