#pragma once
// The common part of every kind's trigger volume. A starter offers its level (`MissionID`) when the player
// touches it and closes the offer when the player leaves; a waypoint tells its level that the current goal
// is reached. Only the player counts: the top-most object of the touching collider must be the hub's
// current player. `isTriggerActive` marks a contact already handled, so one touch acts once; it is cleared
// when the trigger object is enabled again.
//
// Kinds decide when a contact counts (entering or staying, speed, vehicle) by choosing which engine
// callback calls the handlers below; the default is: starters and waypoints on entering, starters on leaving.
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace citydrive {

class Collider;
class MissionLevel;
class MissionManager;

class MissionTrigger : public Component {
  public:
    std::string TriggerType;       ///< "starter" or "waypoint"
    int32_t MissionID = 0;         ///< level a starter offers, default 0
    bool isTriggerActive = false;  ///< the current contact has been handled
    std::string carTypeAllowed;    ///< vehicle type a starter needs (kinds that require a vehicle)
    /// Effect copied where a goal is reached, may be null. Only the kinds that have one (checkpoint and van)
    /// let a scene set it (DescribeEffectField); the others' goals leave no effect.
    GameObject* effectUsed = nullptr;

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Clears `isTriggerActive`.
    void ResetTrigger();

    bool IsStarter() const { return TriggerType == "starter"; }
    bool IsWaypoint() const { return TriggerType == "waypoint"; }
    /// The touching collider belongs to the hub's current player.
    static bool IsPlayer(Collider& other);

    /// Starter touched by the player: offers the level (or, with the wrong vehicle, says which is needed).
    void StarterReached();
    /// Waypoint touched by the player: the level's current goal is reached.
    void WaypointReached();
    /// The player left a starter: the offer closes after the kind's delay.
    void StarterLeft();

    /// Speed at or below which the player's vehicle counts as standing in a goal, units/s.
    static constexpr float kStoppedSpeed = 1.0f;
    /// Kinds that need a vehicle and count a goal where the vehicle halts (van, school bus): a physics step
    /// with the player inside this waypoint. In the allowed vehicle the goal is reached once the vehicle
    /// stands (speed at most kStoppedSpeed); in another vehicle the continue message shows, every step the
    /// player stays inside.
    void VehicleWaypointStep(Collider& other);
    /// The same kinds, the player leaving this trigger after its contact was handled: a waypoint takes the
    /// continue message away, a starter closes its offer.
    void VehicleTriggerLeft(Collider& other);
    /// Speed of the current player object's body, units/s (0 without a player or a body).
    static float PlayerSpeed();

  protected:
    MissionTrigger() = default;
    /// The manager of this trigger's kind, or null.
    virtual MissionManager* Manager() const = 0;
    /// The level this waypoint belongs to, or null.
    virtual MissionLevel* Level() const = 0;
};

/// Registers `effectUsed` as scene data of a kind whose goals leave an effect.
template <class T>
void DescribeEffectField(TypeBuilder<T>& type) {
    type.Field("effectUsed", &MissionTrigger::effectUsed);
}

}  // namespace citydrive
