#pragma once
// Buys a car in the showroom: drives up to it, gets out, walks in through the entrance to the sales spot,
// browses the cars with the panel's next button and buys the first locked car the money pays for.
//
// Its steps are activities (see AutopilotActivity): drive near, get out, through the entrance, to the sales
// spot, browse, wait for the payment. The shop panel decides between the middle ones: once it is open the job
// browses wherever it was, and when it closes the job goes back to the sales spot.
#include <cstdint>
#include <string>

#include "app/autopilot/autopilot_job.h"
#include "app/autopilot/exit_vehicle_activity.h"
#include "app/autopilot/go_to_activity.h"
#include "app/autopilot/press_activity.h"
#include "app/autopilot/wait_activity.h"

namespace citydrive {

class CarVendorManager;
class GameObject;

class ShowroomJob : public AutopilotJob {
  public:
    ShowroomJob();
    ShowroomJob(const ShowroomJob&) = delete;
    ShowroomJob& operator=(const ShowroomJob&) = delete;

    std::string name() const override { return "showroom car"; }
    Status Tick(AutopilotContext& context) override;
    void SceneChanged() override;
    double budget() const override { return 300.0; }

  private:
    enum class Step { Find, Drive, GetOut, Entrance, SalesSpot, Browse, Paid };

    /// Finds the showroom and its sales spot, and sets off.
    Status Find(AutopilotContext& context);
    /// The step the shop panel or the entrance sends the job to from `step_`, or `step_` itself.
    Step Redirect() const;
    AutopilotActivity& Activity(Step step);
    void Enter(Step step, AutopilotContext& context);
    /// What to press while browsing: the buy button, or the next car's.
    PressActivity::Choice ChooseCar(AutopilotContext& context);
    /// Where the car is left, near the entrance.
    Destination NearTheEntrance() const;

    CarVendorManager* shop_ = nullptr;
    GameObject* salesSpot_ = nullptr;
    Step step_ = Step::Find;
    int32_t browsed_ = 0;
    std::string label_;

    GoToActivity drive_;
    ExitVehicleActivity getOut_;
    GoToActivity entrance_;
    GoToActivity toSalesSpot_;
    PressActivity browse_;
    WaitActivity paid_;
};

}  // namespace citydrive
