#pragma once
#include <optional>
#include <string_view>

namespace citydrive {

/// Who drives a vehicle. Traffic cars run as `AI`; the car the player sits in is `Player`; a car following
/// a mission route is `MissionAi`; parked cars are `EmptyOff` (engine off) or `EmptyOn` (engine running).
enum class VehicleStatus { EmptyOff, EmptyOn, AI, Player, MissionAi };

/// The status's name as scene files spell it ("EmptyOff", ...).
const char* VehicleStatusName(VehicleStatus status);
/// The status of a name; empty for an unknown one.
std::optional<VehicleStatus> VehicleStatusFromName(std::string_view name);

}  // namespace citydrive
