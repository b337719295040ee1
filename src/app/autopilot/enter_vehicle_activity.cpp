/*
 * Gets the player into a vehicle by running the switcher once a frame and translating its result
 * into the activity's own. Want chooses the target and is called before the first Tick.
 */
#include "app/autopilot/enter_vehicle_activity.h"

#include <fmt/format.h>

#include "app/autopilot/autopilot_context.h"

namespace citydrive {

void EnterVehicleActivity::Want(std::string type, GameObject* exact) {
    type_ = std::move(type);
    exact_ = exact;
}

void EnterVehicleActivity::Begin(AutopilotContext& context) {
    AutopilotActivity::Begin(context);
    // The switcher lives as long as the activity, so progress from an earlier use must not carry
    // over.
    switcher_.Reset();
}

AutopilotActivity::Result EnterVehicleActivity::Tick(AutopilotContext& context) {
    switch (switcher_.Update(context, type_, exact_)) {
        case VehicleSwitcher::Result::Seated:
            return Result::Done;
        case VehicleSwitcher::Result::Impossible:
            return Fail(type_.empty() ? "no car to get into"
                                      : fmt::format("no parked vehicle of type \"{}\"", type_));
        case VehicleSwitcher::Result::Working:
            break;
    }
    return Result::Working;
}

}  // namespace citydrive
