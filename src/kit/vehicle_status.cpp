/*
 * Translates between a vehicle status and its name by scanning one table in both directions.
 */
#include "kit/vehicle_status.h"

#include <array>
#include <utility>

namespace citydrive {

namespace {
// Repeats the pairs of EnumNames<VehicleStatus>; a new status has to be added to both.
constexpr std::array<std::pair<VehicleStatus, const char*>, 5> kNames{{
    {VehicleStatus::EmptyOff, "EmptyOff"},
    {VehicleStatus::EmptyOn, "EmptyOn"},
    {VehicleStatus::AI, "AI"},
    {VehicleStatus::Player, "Player"},
    {VehicleStatus::MissionAi, "MissionAi"},
}};
}  // namespace

const char* VehicleStatusName(VehicleStatus status) {
    for (const auto& [s, name] : kNames)
        if (s == status) return name;
    // A value outside the table still yields a usable string.
    return "EmptyOff";
}

std::optional<VehicleStatus> VehicleStatusFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (name == n) return s;
    return std::nullopt;
}

}  // namespace citydrive
