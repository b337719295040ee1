/*
 * Chooses a vehicle's engine and horn settings from a fixed table of kinds. Of finds a kind key
 * from the vehicle's components, Named turns the key into a row, and EnginePatch looks up the
 * patch that the row names. The returned profiles are references into the constant table.
 */
#include "app/sound/engine_profile.h"

#include "engine/audio/sound_patch.h"
#include "engine/game_object.h"
#include "kit/bike_driving.h"
#include "kit/car_components.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

namespace {

// A bike revs high and buzzes through six short gears; a bus and a van grumble low through few long ones.
constexpr EngineProfile kProfiles[] = {
    {"car", "engineCar", 38.0f, 165.0f, 5, 1.0f},    {"sports", "engineSports", 46.0f, 230.0f, 6, 1.1f},
    {"bike", "engineBike", 62.0f, 330.0f, 6, 1.35f}, {"van", "engineVan", 28.0f, 115.0f, 4, 0.85f},
    {"bus", "engineBus", 22.0f, 85.0f, 4, 0.7f},
};

}  // namespace

const SoundPatch& EngineProfile::EnginePatch() const {
    const SoundPatch* p = SoundPatch::Find(patch);
    // The fallback relies on a patch named "engineCar" being there.
    return p != nullptr ? *p : *SoundPatch::Find("engineCar");
}

const EngineProfile& EngineProfile::Named(std::string_view kind) {
    for (const EngineProfile& p : kProfiles)
        if (kind == p.kind) return p;
    // Unknown kinds land here, so the car must stay the first row.
    return kProfiles[0];
}

const EngineProfile& EngineProfile::Of(const GameObject& vehicle) {
    if (vehicle.GetComponent<BikeDriving>() != nullptr) return Named("bike");
    if (const auto* car = vehicle.GetComponent<CarComponents>()) {
        if (car->carType == "bus" || car->carType == "van") return Named(car->carType);
        if (car->carType == "moto") return Named("bike");
    }
    // Reached by any other carType as well, so the handling preset decides for ordinary cars.
    if (const auto* driving = vehicle.GetComponent<VehicleDriving>()) return Named(driving->handling);
    return Named("car");
}

}  // namespace citydrive
