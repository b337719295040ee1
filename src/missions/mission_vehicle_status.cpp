/*
 * Maps chase states to names and back by searching one table in both directions, so the two
 * functions here cannot disagree.
 */
#include "missions/mission_vehicle_status.h"

#include <array>
#include <utility>

namespace citydrive {

namespace {
constexpr std::array<std::pair<MissionVehicleStatus, const char*>, 5> kNames{{
    {MissionVehicleStatus::Escaping, "Escaping"},
    {MissionVehicleStatus::NutralRange, "NutralRange"},
    {MissionVehicleStatus::Busting, "Busting"},
    {MissionVehicleStatus::OnHold, "OnHold"},
    {MissionVehicleStatus::Broken, "Broken"},
}};
}  // namespace

const char* MissionVehicleStatusName(MissionVehicleStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    // Reached only by a value outside the table, such as a number cast to the enum.
    return "OnHold";
}

std::optional<MissionVehicleStatus> MissionVehicleStatusFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (name == n) return s;
    // Matching is exact, case included: "onhold" finds nothing.
    return std::nullopt;
}

}  // namespace citydrive
