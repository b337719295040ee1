/*
 * Keeps the preset driving figures in one constant table and finds a preset by comparing names.
 */
#include "kit/vehicle_handling.h"

#include <array>

namespace citydrive {

namespace {
// name, mass, top, reverse, accel, brake, steer rate, grip
constexpr std::array<VehicleHandling, 5> kPresets{{
    {"car", 1200.0f, 120.0f, 30.0f, 8.0f, 14.0f, 90.0f, 18.0f},
    {"sports", 1300.0f, 170.0f, 35.0f, 11.0f, 16.0f, 100.0f, 21.0f},
    {"bike", 250.0f, 140.0f, 20.0f, 10.0f, 15.0f, 140.0f, 16.0f},
    {"van", 2500.0f, 100.0f, 25.0f, 5.5f, 11.0f, 70.0f, 14.0f},
    {"bus", 9000.0f, 80.0f, 20.0f, 3.5f, 8.0f, 45.0f, 10.0f},
}};
}  // namespace

// The match is exact, including case. The caller gets a copy, so changing the result leaves the
// preset as it is.
std::optional<VehicleHandling> VehicleHandling::Find(std::string_view name) {
    for (const VehicleHandling& h : kPresets)
        if (name == h.name) return h;
    return std::nullopt;
}

}  // namespace citydrive
