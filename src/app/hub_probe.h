#pragma once
#include <optional>
#include <string>

namespace citydrive {

/// What the front end reads of the mission hub, for the end-of-run snapshot.
struct HubState {
    std::string drivingCarType;       ///< type key of the vehicle driven, "none" on foot
    bool inMission = false;           ///< a mission level is under way
    std::string missionTypeSelected;  ///< type key of the last mission offered
};

/// The hub's state, or nothing when the scene has no hub. The only place in the front end that knows the
/// hub's class.
std::optional<HubState> ReadHubState();

}  // namespace citydrive
