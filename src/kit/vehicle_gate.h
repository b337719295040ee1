#pragma once
namespace citydrive {

class GameObject;

/// What the kit asks the game before the player gets into or out of a vehicle, and what it tells the game
/// when a get-in or get-out sequence is over. The kit knows nothing else of the game: the mission hub
/// implements this and registers it with the TrafficController; with no gate registered everything is
/// allowed.
class VehicleGate {
  public:
    virtual ~VehicleGate() = default;
    /// The on-screen get-in and get-out buttons may be used now.
    virtual bool CanEnterOrLeave() const = 0;
    /// The keyboard key for leaving a car or bike may be used now.
    virtual bool CanUseKey() const = 0;
    /// The character has been seated in `vehicle` (end of the get-in sequence).
    virtual void OnPlayerSeated(GameObject& vehicle) = 0;
    /// The character is back to idle on foot (end of the get-out sequence).
    virtual void OnPlayerIdle() = 0;
};

}  // namespace citydrive
