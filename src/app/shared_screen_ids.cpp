/*
 * Translates between old shared ids and per-kind ids through one table. A per-kind id is a mission
 * kind's typeKey followed by an entry's part, so CounterpartsOf joins the two and RetiredFor
 * splits them again. Both read kRetired and the list of mission kinds, so a new row in the table
 * serves both directions.
 */
#include "app/shared_screen_ids.h"

#include <array>

#include "missions/mission_kind.h"

namespace citydrive {

namespace {

/// An old id and the part of a kind's id that follows the kind's type key (`checkpoint` + `StartButton`).
struct RetiredId {
    std::string_view retired;
    std::string_view part;
};

// The size must follow the number of rows: too many rows do not compile, while too few leave empty
// entries at the end.
constexpr std::array<RetiredId, 22> kRetired{{
    {"missionOfferScreen", "OfferScreen"},
    {"missionTitleText", "TitleText"},
    {"missionRewardText", "RewardText"},
    {"missionDescriptionText", "DescriptionText"},
    {"missionStartButton", "StartButton"},
    {"rejectMissionButton", "RejectButton"},
    {"missionCountdownScreen", "CountdownScreen"},
    {"countdownText", "CountdownText"},
    {"missionFinishedScreen", "FinishedScreen"},
    {"rewardButton", "RewardButton"},
    {"rewardAmountText", "RewardAmountText"},
    {"doubleRewardButton", "DoubleRewardButton"},
    {"doubleRewardAmountText", "DoubleRewardAmountText"},
    {"missionFailedScreen", "FailedScreen"},
    {"retryButton", "RetryButton"},
    {"moreTimeButton", "MoreTimeButton"},
    {"quitMissionButton", "FailedQuitButton"},
    {"vehicleRequiredScreen", "VehicleRequiredScreen"},
    {"vehicleRequiredText", "VehicleRequiredText"},
    {"outOfVehicleScreen", "OutOfVehicleScreen"},
    {"outOfVehicleText", "OutOfVehicleText"},
    {"outOfVehicleTimerText", "OutOfVehicleTimerText"},
}};

}  // namespace

std::vector<std::string> SharedScreenIds::CounterpartsOf(std::string_view retired) {
    std::vector<std::string> ids;
    for (const RetiredId& entry : kRetired) {
        if (entry.retired != retired) continue;
        for (const MissionKind* kind : MissionKinds::All())
            ids.push_back(std::string(kind->typeKey) + std::string(entry.part));
    }
    return ids;
}

std::string_view SharedScreenIds::RetiredFor(std::string_view id) {
    for (const MissionKind* kind : MissionKinds::All()) {
        const std::string_view key = kind->typeKey;
        // If the key fits but the rest matches no part, the search goes on, so a key that is the
        // start of another does not end it early.
        if (!id.starts_with(key)) continue;
        // The rest must equal a part in full: "checkpointRewardAmountText" leaves
        // "RewardAmountText", which is not mistaken for "RewardText".
        const std::string_view part = id.substr(key.size());
        for (const RetiredId& entry : kRetired)
            if (entry.part == part) return entry.retired;
    }
    return {};
}

// The views point at the table's string literals, so they outlive the vector.
std::vector<std::string_view> SharedScreenIds::All() {
    std::vector<std::string_view> ids;
    for (const RetiredId& entry : kRetired) ids.push_back(entry.retired);
    return ids;
}

}  // namespace citydrive
