#pragma once
// The state of a chase target, and its form in scene files (the value's name, "OnHold").
#include <array>
#include <cstdint>
#include <utility>

#include "engine/field_codec.h"

namespace citydrive {

/// Where a chase stands: the target gaining distance, in the neutral band, being busted, waiting for the
/// chase to begin, or stopped for good.
enum class MissionVehicleStatus : int32_t {
    Escaping = 0,
    NutralRange = 1,
    Busting = 2,
    OnHold = 3,
    Broken = 4
};

template <>
struct EnumNames<MissionVehicleStatus> {
    static constexpr std::array<std::pair<MissionVehicleStatus, const char*>, 5> entries{{
        {MissionVehicleStatus::Escaping, "Escaping"},
        {MissionVehicleStatus::NutralRange, "NutralRange"},
        {MissionVehicleStatus::Busting, "Busting"},
        {MissionVehicleStatus::OnHold, "OnHold"},
        {MissionVehicleStatus::Broken, "Broken"},
    }};
};

}  // namespace citydrive
