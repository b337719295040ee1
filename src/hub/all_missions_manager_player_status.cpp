// The hub's player status: what the player is (on foot or in which vehicle), which object is the player,
// the vehicle a mission was offered in, freezing and releasing the player, and the kit's gate.
#include "engine/log.h"
#include "engine/models/camera.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "hub/all_missions_manager.h"
#include "kit/ai_driving.h"
#include "kit/bike_components.h"
#include "kit/bike_driving.h"
#include "kit/car_components.h"
#include "kit/car_driving.h"
#include "kit/character_motion.h"
#include "kit/character_user_input.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_entering.h"

namespace citydrive {

namespace {

// Metres along the vehicle's right axis. ResetMissionVehicleState negates it to get the left side.
constexpr float kBesideVehicle = 4.0f;  // metres to the mission vehicle's left where the character is put

// Does nothing when the object lacks the component, so callers may name parts that a given vehicle
// or character does not carry.
template <class C>
void EnableOn(GameObject& object, bool enabled) {
    if (C* component = object.GetComponent<C>()) component->SetEnabled(enabled);
}

// Both flags are overwritten on each call, so a call states the whole constraint and adds nothing
// to an earlier one. An object without a Rigidbody is left alone.
void Constrain(GameObject& object, bool position, bool rotation) {
    if (auto* body = object.GetComponent<Rigidbody>()) {
        body->freezePosition = position;
        body->freezeRotation = rotation;
    }
}

// An active vehicle camera is what counts as driving. CheckPlayerStatus and CurrentPlayer both ask
// here, so they cannot disagree about it.
bool DrivingCameraOn(const TrafficController& traffic) {
    return traffic.vehicleCamera != nullptr && traffic.vehicleCamera->isActiveAndEnabled();
}

}  // namespace

// Compares the camera's state with inCar, the answer from the last call, and acts only when the
// two differ. Calling it repeatedly while the player stays seated therefore does not announce the
// same status again.
void AllMissionsManager::CheckPlayerStatus() {
    const TrafficController* traffic = TrafficController::instance;
    if (traffic == nullptr) {
        if (!warnedNoTrafficController_)
            Log::Warningf(
                "AllMissionsManager on \"{}\": there is no TrafficController; the player status is "
                "not followed",
                name());
        // Set on the first miss, so repeated calls do not fill the log.
        warnedNoTrafficController_ = true;
        return;
    }
    const bool driving = DrivingCameraOn(*traffic);
    if (driving && !inCar) {
        inCar = true;
        GameObject* vehicle =
            traffic->vehicleCamera->target ? &traffic->vehicleCamera->target->gameObject() : nullptr;
        if (vehicle == nullptr) return;
        if (const auto* car = vehicle->GetComponent<CarComponents>()) {
            ChangePlayerStatus(car->carType);
        } else if (const auto* bike = vehicle->GetComponent<BikeComponents>()) {
            ChangePlayerStatus(bike->carType);
        }
    } else if (!driving && inCar) {
        inCar = false;
        ChangePlayerStatus("none");
    }
}

void AllMissionsManager::ChangePlayerStatus(std::string to) {
    drivingCarType = std::move(to);
    ShowControlsForStatus();  // in and out of missions alike
    if (inMission) return;
    EnableSpecialMissions();  // the call interface of a police car or taxi
    EnableCarMission();
}

// Derives the player from the target of the camera in use, so the result changes when the player
// gets in or out. It is null without a controller, camera or target, and callers must check for
// that.
GameObject* AllMissionsManager::CurrentPlayer() {
    const TrafficController* traffic = TrafficController::instance;
    if (traffic == nullptr) return nullptr;
    const Camera* camera = DrivingCameraOn(*traffic) ? traffic->vehicleCamera : traffic->playerCamera;
    if (camera == nullptr || camera->target == nullptr) return nullptr;
    return &camera->target->gameObject();
}

// The on-screen controls follow the player's status at every moment: the walking hint on foot, the driving
// controls (with the get-out button) in a vehicle, never both; neither while a mission holds the player.
void AllMissionsManager::ShowControlsForStatus() {
    // Any value other than "none" counts as being in a vehicle, including types not named here.
    const bool onFoot = drivingCarType == "none";
    if (PlayerControls) PlayerControls->SetActive(onFoot && !playerControlsFrozen_);
    if (VehicleContols) VehicleContols->SetActive(!onFoot && !playerControlsFrozen_);
}

// Picks the components by drivingCarType but applies them to CurrentPlayer, so the two must
// describe the same moment. With no player, the frozen flag keeps its value.
void AllMissionsManager::DisablePlayerControls() {
    GameObject* player = CurrentPlayer();
    if (player == nullptr) {
        Log::Warningf("AllMissionsManager on \"{}\": no current player to freeze", name());
        return;
    }
    if (drivingCarType == "none") {
        EnableOn<CharacterUserInput>(*player, false);
        EnableOn<CharacterMotion>(*player, false);
        EnableOn<VehicleEntering>(*player, false);
        Constrain(*player, true, true);
        playerControlsFrozen_ = true;
        ShowControlsForStatus();
        return;
    }
    // "moto" is the one type driven through BikeDriving; all other vehicle types use CarDriving.
    if (drivingCarType == "moto") {
        EnableOn<BikeDriving>(*player, false);
    } else {
        EnableOn<CarDriving>(*player, false);
    }
    // Left enabled, AiDriving would go on writing its own inputs whenever its status is not
    // Player.
    EnableOn<AiDriving>(*player, false);
    Constrain(*player, true, true);
    if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    // Must come before ShowControlsForStatus, which reads the flag to hide both sets of controls.
    playerControlsFrozen_ = true;
    ShowControlsForStatus();
}

// Undoes DisablePlayerControls for whatever the player is now, which may differ from what was
// frozen. The last step covers a mission vehicle left behind in between.
void AllMissionsManager::EnablePlayerControls() {
    GameObject* player = CurrentPlayer();
    if (player == nullptr) {
        Log::Warningf("AllMissionsManager on \"{}\": no current player to release", name());
        return;
    }
    if (drivingCarType != "none") {
        Constrain(*player, false, false);
        if (drivingCarType == "moto") {
            EnableOn<BikeDriving>(*player, true);
        } else {
            EnableOn<CarDriving>(*player, true);
        }
        EnableOn<AiDriving>(*player, true);
        playerControlsFrozen_ = false;
        ShowControlsForStatus();
        return;
    }
    EnableOn<CharacterUserInput>(*player, true);
    EnableOn<CharacterMotion>(*player, true);
    EnableOn<VehicleEntering>(*player, true);
    // Position is released but rotation stays frozen, so collisions cannot tip the character over.
    Constrain(*player, false, true);
    playerControlsFrozen_ = false;
    ShowControlsForStatus();
    // Offered while driving, started on foot: the vehicle standing at the start is free again.
    if (MissiondrivingCarType != drivingCarType && MissionUsedVehicle != nullptr) {
        // The vehicle branch has returned already, so drivingCarType is "none" here and a stored
        // type such as "taxi" passes the test.
        Constrain(*MissionUsedVehicle, false, false);
        EnableOn<AiDriving>(*MissionUsedVehicle, true);
    }
}

// Stores the vehicle and the player's type as a pair. Later checks compare them with the current
// state, so call it before that state changes.
void AllMissionsManager::RegisterMissionStartVehicle(GameObject* currentVehicle) {
    Log::Info("Checking Mission");
    MissionUsedVehicle = currentVehicle;
    MissiondrivingCarType = drivingCarType;
}

void AllMissionsManager::ResetMissionVehicleState() {
    GameObject* player = CurrentPlayer();
    // Nothing to restore without a mission vehicle, when the player is that vehicle, or when the
    // mission was offered on foot.
    if (MissionUsedVehicle == nullptr || MissionUsedVehicle == player || MissiondrivingCarType == "none")
        return;
    if (drivingCarType == "none") {
        if (player != nullptr) {
            const Transform& vehicle = MissionUsedVehicle->transform();
            // With the vehicle at (10, 0, 5) and its right axis at (1, 0, 0), the character lands
            // at (6, 0, 5). Its rotation is not touched.
            player->transform().SetPosition(vehicle.position() + vehicle.right() * -kBesideVehicle);
        }
        ShowMissionCar();
    } else {
        // The player drives something else, so the mission vehicle is switched off.
        HideMissionCar();
    }
}

void AllMissionsManager::ShowMissionCar() {
    if (MissionUsedVehicle == nullptr) return;
    // A mission offered on foot remembers the walking character. Once the player drives, the character sits
    // in the vehicle: shown, it would stand at its old place and walk with the driving keys.
    if (MissiondrivingCarType == "none" && drivingCarType != "none") return;
    MissionUsedVehicle->SetActive(true);
}

void AllMissionsManager::HideMissionCar() {
    if (MissionUsedVehicle) MissionUsedVehicle->SetActive(false);
}

// True when the mission was offered in a vehicle and the player is now on foot, away from it.
// Driving a different vehicle gives false.
bool AllMissionsManager::IsPlayerInAnotherVehicle() {
    return MissionUsedVehicle != CurrentPlayer() && MissiondrivingCarType != "none" &&
           drivingCarType == "none";
}

// Outside a mission the answer is true. Inside one the objects themselves are compared, so another
// vehicle of the same type does not count.
bool AllMissionsManager::isPlayerInMissionWithSameCar() {
    if (!inMission) return true;
    return CurrentPlayer() == MissionUsedVehicle;
}

void AllMissionsManager::SetPlayerBusy(bool to) {
    Log::Info(std::string("Setting to: ") + (to ? "True" : "False"));
    IsPlayerBusy = to;
}

void AllMissionsManager::SetFreezeInOutVehicle(bool to) {
    InOutOfCarFrozen = to;
}

// Stricter than CanUseKey: with InOutOfCarFrozen set and the player not busy, keys still work but
// getting in or out is refused.
bool AllMissionsManager::CanEnterOrLeave() const {
    return !InOutOfCarFrozen && !IsPlayerBusy;
}

bool AllMissionsManager::CanUseKey() const {
    return !IsPlayerBusy;
}

// Being seated ends the busy state, whichever vehicle it is, which reopens both gates unless
// InOutOfCarFrozen still holds CanEnterOrLeave shut.
void AllMissionsManager::OnPlayerSeated(GameObject&) {
    SetPlayerBusy(false);
}

void AllMissionsManager::OnPlayerIdle() {
    SetPlayerBusy(false);
}

}  // namespace citydrive
