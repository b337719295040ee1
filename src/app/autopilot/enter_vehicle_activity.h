#pragma once
// Gets into a vehicle, as a player does (see VehicleSwitcher): done once seated in what is wanted, failed
// when no such vehicle can be reached.
#include <string>

#include "app/autopilot/autopilot_activity.h"
#include "app/autopilot/vehicle_switcher.h"

namespace citydrive {

class GameObject;

class EnterVehicleActivity : public AutopilotActivity {
  public:
    /// What to get into: a parked vehicle of type `type` (empty: any car), or `exact` when it is given.
    void Want(std::string type, GameObject* exact = nullptr);
    /// The type asked for.
    const std::string& type() const { return type_; }
    /// Starts the way to it over (the scene was loaded again).
    void Reset() { switcher_.Reset(); }

    void Begin(AutopilotContext& context) override;
    Result Tick(AutopilotContext& context) override;

  private:
    std::string type_;
    GameObject* exact_ = nullptr;
    VehicleSwitcher switcher_;
};

}  // namespace citydrive
