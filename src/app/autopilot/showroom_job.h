#pragma once
// Buys a car in the showroom: drives up to it, gets out, walks in through the entrance to the sales spot,
// browses the cars with the panel's next button and buys the first locked car the money pays for.
#include <cstdint>
#include <string>

#include "app/autopilot/autopilot_job.h"
#include "app/autopilot/vehicle_switcher.h"

namespace citydrive {

class CarVendorManager;
class GameObject;

class ShowroomJob : public AutopilotJob {
  public:
    std::string name() const override { return "showroom car"; }
    Status Tick(AutopilotContext& context) override;
    void SceneChanged() override;
    double budget() const override { return 300.0; }

  private:
    enum class Phase { Find, Drive, GetOut, Entrance, SalesSpot, Browse, Paid };
    void Enter(Phase phase, AutopilotContext& context);

    CarVendorManager* shop_ = nullptr;
    GameObject* salesSpot_ = nullptr;
    Phase phase_ = Phase::Find;
    double phaseStarted_ = 0.0;
    double lastPress_ = -100.0;
    int32_t browsed_ = 0;
    std::string label_;
};

}  // namespace citydrive
