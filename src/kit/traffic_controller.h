#pragma once
// The traffic controller owns the two cameras that tell where the player is: the vehicle camera is enabled
// exactly while the player drives and follows the driven vehicle; the player camera follows the walking
// character otherwise. Getting in and out goes through it so both cameras, the character and the vehicle's
// driving components always change together.
//
// While the player drives, it hands the driving controls to the vehicle every frame ("Vertical" throttle
// and reverse, "Horizontal" steering, Space or the "Brake" axis to brake, H the horn) and the E key asks the
// character's VehicleEntering to get out.
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Camera;
class VehicleGate;

class TrafficController : public Component {
  public:
    /// The scene's controller; set when it wakes.
    static inline TrafficController* instance = nullptr;

    Camera* vehicleCamera = nullptr;  ///< follows the driven vehicle, enabled only while driving; scene data
    Camera* playerCamera = nullptr;   ///< follows the walking character; scene data
    GameObject* player = nullptr;     ///< the walking character; scene data
    float exitSideOffset = 3.0f;  ///< metres to the vehicle's left where the character gets out, default 3
    bool useInput = true;  ///< the driven vehicle takes the player's controls each frame; off when code
                           ///< (a test, the autopilot) sets its inputs itself; default true

    void Awake() override;
    void Update() override;

    /// The game's gate; null when none is registered (then everything is allowed).
    static VehicleGate* Gate() { return gate_; }
    /// Registers the game's gate (the last one registered wins).
    static void RegisterGate(VehicleGate* gate) { gate_ = gate; }
    /// Removes `gate` if it is the registered one.
    static void UnregisterGate(VehicleGate* gate) {
        if (gate_ == gate) gate_ = nullptr;
    }

    /// True while the vehicle camera is enabled.
    bool IsDriving() const;
    /// The vehicle the player drives, or null on foot.
    GameObject* DrivenVehicle() const;

    /// Seats the player in `vehicle` at once: the character is put away, the vehicle camera follows the
    /// vehicle, the vehicle's status becomes Player and its driving component is enabled; then the gate hears
    /// OnPlayerSeated. Does not ask the gate (VehicleEntering does).
    void EnterVehicle(GameObject* vehicle);
    /// Puts the character beside the driven vehicle, which becomes EmptyOn; the player camera follows the
    /// character again; then the gate hears OnPlayerIdle. Does nothing on foot.
    void LeaveVehicle();
    /// The first half of LeaveVehicle for a get-out sequence: the character appears at the driver's door of
    /// the driven vehicle with everything else as LeaveVehicle does, but the gate is not told yet (the
    /// sequence tells it when the character is back to idle). Returns the vehicle left, or null on foot.
    GameObject* ExitVehicleSeat();

    /// Where the character stands to get into `vehicle`: beside its left side (its right side when the left
    /// is blocked by something solid).
    Vec3 DoorPoint(const GameObject& vehicle) const;
    /// Where the character ends up after getting out: `exitSideOffset` to the left of the door side.
    Vec3 ExitPoint(const GameObject& vehicle) const;

  private:
    GameObject* Unseat(bool atDoor);
    /// Half the vehicle's width and whether its left side is clear.
    float HalfWidth(const GameObject& vehicle) const;
    bool LeftSideBlocked(const GameObject& vehicle) const;
    static inline VehicleGate* gate_ = nullptr;
};

}  // namespace citydrive
