/*
 * Steps a taxi fare through its goals, using checkPointIndex as the only progress it changes.
 * ReachCheckpoint advances the index and hands over to the manager's sequence; ConfirmCheckPoint,
 * called afterwards, shows the goal at the new index or finishes the level.
 */
#include "missions/taxi/taxi_mission.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "missions/taxi/taxi_mission_manager.h"

namespace citydrive {

MissionManager* TaxiMission::Manager() const {
    return TaxiMissionManager::instance;
}

void TaxiMission::StartMissionPrepareration() {
    checkPointIndex = 0;
    ShowCheckpoint(0);
}

void TaxiMission::ReachCheckpoint() {
    checkPointIndex += 1;
    if (TaxiMissionManager* manager = TaxiMissionManager::instance) {
        manager->ReachInterestPoint();
    } else {
        // The index has already moved on, so the goal just reached is one less.
        Log::Warningf("TaxiMission on \"{}\": no taxi mission manager for the fare at goal {}", name(),
                      checkPointIndex - 1);
    }
}

void TaxiMission::ConfirmCheckPoint() {
    // With three goals the index is 3 after the last one, which fails this test and finishes the
    // level.
    if (checkPointIndex < goalCount()) {
        ShowCheckpoint(checkPointIndex);
        return;
    }
    if (TaxiMissionManager* manager = TaxiMissionManager::instance) {
        manager->FinishLevel();
    } else {
        Log::Warningf("TaxiMission on \"{}\": no taxi mission manager; the level cannot finish", name());
    }
    DisableAllcheckPoints();
}

CITYDRIVE_COMPONENT(TaxiMission) {
    type.Base<MissionLevel>()
        .Field("pedestrains", &TaxiMission::pedestrains)
        .Field("resetPoint", &TaxiMission::resetPoint)
        .Field("missionDescription", &TaxiMission::missionDescription)
        .Field("isInversed", &TaxiMission::isInversed)
        .Field("startingPoint", &TaxiMission::startingPoint)
        .Field("startingRot", &TaxiMission::startingRot)
        .Operation("ConfirmCheckPoint", &TaxiMission::ConfirmCheckPoint);
}

}  // namespace citydrive
