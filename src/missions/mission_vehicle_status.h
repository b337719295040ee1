#pragma once
// The state of a chase target, and its form in scene files (the value's name, "OnHold").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

/// The status's name ("Escaping", ...).
const char* MissionVehicleStatusName(MissionVehicleStatus status);
/// The status of a name; empty for an unknown one.
std::optional<MissionVehicleStatus> MissionVehicleStatusFromName(std::string_view name);

template <>
struct FieldCodec<MissionVehicleStatus> {
    static const char* Expected() {
        return "one of \"Escaping\", \"NutralRange\", \"Busting\", \"OnHold\", \"Broken\"";
    }
    static void Read(const nlohmann::json& j, MissionVehicleStatus& v, FieldContext& ctx) {
        if (!j.is_string()) ctx.Fail(Expected(), j);
        auto status = MissionVehicleStatusFromName(j.get<std::string>());
        if (!status) ctx.Fail(Expected(), j);
        v = *status;
    }
};

}  // namespace citydrive
