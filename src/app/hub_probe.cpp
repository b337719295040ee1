/*
 * Copies three fields of the mission hub into a HubState; a missing or destroyed hub gives
 * nullopt.
 */
#include "app/hub_probe.h"

#include "hub/all_missions_manager.h"

namespace citydrive {

std::optional<HubState> ReadHubState() {
    const AllMissionsManager* hub = MissionHub();
    if (!hub || hub->destroyed()) return std::nullopt;
    return HubState{hub->drivingCarType, hub->inMission, hub->missionTypeSelected};
}

}  // namespace citydrive
