#pragma once
#include <array>
#include <utility>

#include "engine/field_codec.h"

namespace citydrive {

/// Who drives a vehicle. Traffic cars run as `AI`; the car the player sits in is `Player`; a car following
/// a mission route is `MissionAi`; parked cars are `EmptyOff` (engine off) or `EmptyOn` (engine running).
enum class VehicleStatus { EmptyOff, EmptyOn, AI, Player, MissionAi };

/// The status's name as scene files spell it ("EmptyOff", ...).
template <>
struct EnumNames<VehicleStatus> {
    static constexpr std::array<std::pair<VehicleStatus, const char*>, 5> entries{{
        {VehicleStatus::EmptyOff, "EmptyOff"},
        {VehicleStatus::EmptyOn, "EmptyOn"},
        {VehicleStatus::AI, "AI"},
        {VehicleStatus::Player, "Player"},
        {VehicleStatus::MissionAi, "MissionAi"},
    }};
};

}  // namespace citydrive
