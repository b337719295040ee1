/*
 * Holds the constant entries that make the mission kinds differ, and the lookup from a type key to
 * its entry. Shared code reads the flags and texts and reaches the save record through the member
 * pointers in `save`, so it needs no branch per kind. Each entry's four save members must belong
 * to the same kind, since a mixed set would check one list and write another. The initializers
 * follow the field order of MissionKind, as designated initializers require, and a field left out
 * silently becomes false, 0 or null.
 */
#include "missions/mission_kind.h"

#include "state/save_manager.h"

namespace citydrive {

namespace MissionKinds {

// clang-format off
const MissionKind police{
    .typeKey = "police", .managerName = "PoliceMissionsManager",
    .title = "Police Mission ", .titleNumbered = true, .description = nullptr,
    .closeDelay = 0.1f, .startCancelDelay = 2.0f, .typeKeyFromField = false,
    .requiresVehicle = true, .countdown = true, .recordsOnFinish = true, .hidesStarters = true,
    .showsReject = true, .beeps = false, .resetsSpecialStarterUI = true,
    .vehicle = {"Please find a Police vehicle to start this mission",
                "Please find a Police vehicle to continue with this mission",
                "Get back in the Police Car to continue the mission."},
    .save = {&SaveState::policeMissionsList, &SaveManager::isPoliceMissionInitiated,
             &SaveManager::RegisterPoliceMissions, &SaveManager::FinishPoliceMission},
};

// The title's trailing space separates the level number: index 0 reads "Checkpoints Mission 1". No
// vehicle is required, so the three vehicle texts stay empty; setting `requiresVehicle` means
// filling them in too.
const MissionKind checkpoint{
    .typeKey = "checkpoint", .managerName = "checkpointMissionManager",
    .title = "Checkpoints Mission ", .titleNumbered = true,
    .description = "Drive through the checkpoints before time runs out!",
    .closeDelay = 0.5f, .startCancelDelay = 2.0f, .typeKeyFromField = true,
    .requiresVehicle = false, .countdown = true, .recordsOnFinish = true, .hidesStarters = false,
    .showsReject = false, .beeps = true, .resetsSpecialStarterUI = true,
    .vehicle = {"", "", ""},
    .save = {&SaveState::checkpointsMissionsList, &SaveManager::IsCheckpointMissionInitiated,
             &SaveManager::RegisterCheckpointMissions, &SaveManager::FinishCheckpointMission},
};

// The one kind with `recordsOnFinish` clear: reaching the last goal does not record the level by
// the shared rule, though `save` still names the operation that marks it finished. It also has the
// shortest `startCancelDelay`, 0.5 seconds against 2 for the others.
const MissionKind collect{
    .typeKey = "collect", .managerName = "CollectMissionManager",
    .title = "Collect Mission ", .titleNumbered = true,
    .description = "Collect all the coins before time runs out!",
    .closeDelay = 0.5f, .startCancelDelay = 0.5f, .typeKeyFromField = true,
    .requiresVehicle = false, .countdown = true, .recordsOnFinish = false, .hidesStarters = false,
    .showsReject = false, .beeps = true, .resetsSpecialStarterUI = true,
    .vehicle = {"", "", ""},
    .save = {&SaveState::collectMissionsList, &SaveManager::IsCollecttMissionInitiated,
             &SaveManager::RegisterCollectMissions, &SaveManager::FinishCollectMission},
};

// Combines the vehicle rule with the countdown, as police does, but its starters stay visible in
// the world. The offer therefore lingers 2 seconds after the player leaves the starter, against
// 0.1 for police.
const MissionKind van{
    .typeKey = "van", .managerName = "VanMissionsManager",
    .title = " Delivery Mission ", .titleNumbered = true,
    .description = "Pick up the parcels and deliver them to destination!",
    .closeDelay = 2.0f, .startCancelDelay = 2.0f, .typeKeyFromField = false,
    .requiresVehicle = true, .countdown = true, .recordsOnFinish = true, .hidesStarters = false,
    .showsReject = false, .beeps = true, .resetsSpecialStarterUI = true,
    .vehicle = {"Please find a Van vehicle to start this mission",
                "Please find a Van vehicle to continue with this mission",
                "Get back in the Van to continue the mission."},
    .save = {&SaveState::vanMissionsList, &SaveManager::isVanMissionInitiated,
             &SaveManager::RegisterVanMissions, &SaveManager::FinishVanMission},
};

// The description depends on the level (to or from school); the bus manager supplies it.
const MissionKind bus{
    .typeKey = "bus", .managerName = "BusMissionManager",
    .title = "School Bus Mission ", .titleNumbered = true, .description = "Drive the kids to school!",
    .closeDelay = 2.0f, .startCancelDelay = 2.0f, .typeKeyFromField = false,
    .requiresVehicle = true, .countdown = false, .recordsOnFinish = true, .hidesStarters = false,
    .showsReject = false, .beeps = true, .resetsSpecialStarterUI = true,
    .vehicle = {"Please find a School Bus to start this mission",
                "Please find a School Bus to continue with this mission",
                "Get back in the Bus to continue the mission."},
    .save = {&SaveState::busMissionsList, &SaveManager::isBusMissionInitiated,
             &SaveManager::RegisterBusMissions, &SaveManager::FinishBusMission},
};

// Offered as a call, like police: starters hidden, reject button shown. The title carries no level
// number and so has no trailing space, and the null description must be supplied by the level
// before it is shown. It is the only kind that leaves the special starter interface alone when a
// starter is left.
const MissionKind taxi{
    .typeKey = "taxi", .managerName = "TaxiMissionManager",
    .title = "Taxi Mission", .titleNumbered = false, .description = nullptr,
    .closeDelay = 0.1f, .startCancelDelay = 2.0f, .typeKeyFromField = false,
    .requiresVehicle = true, .countdown = false, .recordsOnFinish = true, .hidesStarters = true,
    .showsReject = true, .beeps = true, .resetsSpecialStarterUI = false,
    .vehicle = {"Please find a Taxi to start this mission",
                "Please find a Taxi to continue with this mission",
                "Get back in the Taxi to continue the mission."},
    .save = {&SaveState::taxiMissionsList, &SaveManager::isTaxiMissionInitiated,
             &SaveManager::RegisterTaxiMissions, &SaveManager::FinishTaxiMission},
};
// clang-format on

const std::array<const MissionKind*, 6>& All() {
    // Holds addresses, not copies, so an entry found here is the same object as the one named
    // directly, and pointers to kinds can be compared. A new kind must be added here as well, with
    // the array size raised in both places and in the header, or Find will not see it.
    static const std::array<const MissionKind*, 6> kinds{&police, &checkpoint, &collect, &van, &bus, &taxi};
    return kinds;
}

// Compares whole texts, case included: "van" finds its entry, "Van" gives null. Callers must check
// for null before reading the result.
const MissionKind* Find(std::string_view key) {
    for (const MissionKind* kind : All())
        if (key == kind->typeKey) return kind;
    return nullptr;
}

}  // namespace MissionKinds

}  // namespace citydrive
