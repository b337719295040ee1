#pragma once
// Gets the player into a vehicle of the type a job needs, as a player would: drive next to it (or walk, on
// foot), get out with the kit's E key, walk to its door and press E again. A drive that gets no nearer for
// a while (stuck in a jam) ends there, and the player walks the rest. Parked vehicles only: traffic
// and mission cars are never taken.
#include <string>

#include "app/autopilot/exit_vehicle_activity.h"

namespace citydrive {

class AutopilotContext;
class GameObject;
class Scene;

class VehicleSwitcher {
  public:
    enum class Result { Working, Seated, Impossible };

    VehicleSwitcher();

    /// One frame toward sitting in a vehicle of type `wantedType` (a vehicle type key; empty takes any car),
    /// or in `exact` when it is given (the vehicle a mission was started in).
    Result Update(AutopilotContext& context, const std::string& wantedType, GameObject* exact = nullptr);
    /// Starts over (a new wish, or the scene was loaded again).
    void Reset();

    /// The nearest parked vehicle of `type` (empty: a "normalCar" if there is one, else any car) that
    /// the player can get into, other than `except`; null when there is none.
    static GameObject* FindParked(Scene& scene, const std::string& type, const GameObject* player,
                                  const GameObject* except);
    /// "#id (type)" for the transcript.
    static std::string Describe(const GameObject& vehicle);

  private:
    enum class Phase { Choose, DriveNear, GetOut, Walk, GetIn };
    Result Choose(AutopilotContext& context, const std::string& wantedType, GameObject* exact);

    Phase phase_ = Phase::Choose;
    GameObject* target_ = nullptr;
    double phaseStarted_ = 0.0;
    double lastPress_ = -100.0;
    double lastProgress_ = 0.0;  ///< when the drive toward the vehicle last got nearer
    float nearest_ = -1.0f;      ///< the nearest the drive has come, metres; below 0 before the first frame
    int attempts_ = 0;
    ExitVehicleActivity getOut_;
};

}  // namespace citydrive
