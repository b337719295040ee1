/*
 * Writes the speed of the vehicle that the active vehicle camera follows into a HUD text. When any
 * link from controller to camera to vehicle is absent, the text stays untouched.
 */
#include "kit/speedometer.h"

#include <cmath>

#include "engine/models/camera.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"

namespace citydrive {

std::string Speedometer::Reading(float kmh, const std::string& unit) {
    // Non-finite speeds become 0 and the rest are capped before rounding, so the conversion to int
    // stays in range; -48.4 reads as 48.
    const float shown = std::isfinite(kmh) ? std::min(std::abs(kmh), 9999.0f) : 0.0f;
    return std::to_string(static_cast<int>(std::lround(shown))) + unit;
}

void Speedometer::LateUpdate() {
    const TrafficController* traffic = TrafficController::instance;
    if (!speedText || !traffic || !traffic->vehicleCamera || !traffic->vehicleCamera->isActiveAndEnabled())
        return;
    const Transform* vehicle = traffic->vehicleCamera->target;
    const auto* driving = vehicle ? vehicle->gameObject().GetComponent<VehicleDriving>() : nullptr;
    if (!driving) return;
    std::string reading = Reading(driving->currentSpeed, unit);
    // Assigned only when the rounded reading differs.
    if (speedText->text != reading) speedText->text = std::move(reading);
}

CITYDRIVE_COMPONENT(Speedometer) {
    type.Field("speedText", &Speedometer::speedText).Field("unit", &Speedometer::unit);
}

}  // namespace citydrive
