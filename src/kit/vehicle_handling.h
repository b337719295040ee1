#pragma once
#include <optional>
#include <string_view>

namespace citydrive {

/// A named set of driving figures, so a scene can say "bus" instead of repeating seven numbers. The kinds
/// differ the way their vehicles do: a bike is light and turns sharply, a bus is heavy, slow to speed up and
/// wide in its turns, a van sits between a car and a bus.
struct VehicleHandling {
    const char* name;         ///< "car", "bike", "bus", "van", "sports"
    float mass;               ///< body mass, kg
    float maxSpeed;           ///< top speed forward, km/h
    float maxReverseSpeed;    ///< top speed backward, km/h
    float acceleration;       ///< m/s² at full throttle
    float brakeDeceleration;  ///< m/s² at full brake
    float steerRate;          ///< greatest turn rate, degrees/s
    float lateralGrip;        ///< sideways velocity the tyres can cancel, m/s²

    /// The preset of that name; empty for an unknown one.
    static std::optional<VehicleHandling> Find(std::string_view name);
};

}  // namespace citydrive
