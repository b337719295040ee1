/*
 * Plays the stops of a school bus level, where children board or get off while the player waits.
 * ReachInterestPoint takes the controls away, switches the camera and sets a countdown,
 * pedestrainGetOffTime, along with pedIndex, the number of children still to move. On each frame
 * RunFrame calls StepSequence, which compares the two to decide between opening the door, moving a
 * child, closing the door and ending the stop. The end gives control back and lets BusMission show
 * its next goal or finish; quitting or resetting goes through AbandonStop instead, which skips
 * that last part.
 */
#include "missions/bus/bus_mission_manager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/car_components.h"
#include "missions/bus/bus_mission.h"
#include "missions/bus/bus_mission_trigger.h"
#include "missions/mission_links.h"
#include "missions/optional_refs.h"
#include "missions/passenger_door.h"
#include "state/audio_manager.h"
#include "world/pedestrian_controller.h"

namespace citydrive {

namespace {

using optional_refs::SetActive;
using optional_refs::SetText;

// Equals one child plus one second, the same rule as for a group.
constexpr float kOneChildClock = 2.0f;  // clock start of a stop where one child gets off
constexpr float kLineSpacing = 1.5f;    // units between children lined up at the door

// Returns null both for a missing object and for one without the component, so callers need a
// single test.
PedestrianController* Figure(GameObject* object) {
    return object != nullptr ? object->GetComponent<PedestrianController>() : nullptr;
}

CarComponents* PartsOf(GameObject* vehicle) {
    return vehicle != nullptr ? vehicle->GetComponent<CarComponents>() : nullptr;
}

}  // namespace

BusMissionManager::BusMissionManager() : MissionManager(MissionKinds::bus) {}

void BusMissionManager::Start() {
    // Published before the base start, so that code run from there can already find this manager
    // through the instance.
    PublishInstance(instance);
    MissionManager::Start();
}

BusMission* BusMissionManager::BusLevelAt(int32_t index) const {
    return LevelComponent<BusMission>(index);
}

std::string BusMissionManager::OfferDescription(int32_t num) const {
    const BusMission* level = BusLevelAt(num);
    if (level != nullptr && level->isInversed) return "Drive the kids back from school!";
    return MissionManager::OfferDescription(num);
}

// --- Starting and ending -------------------------------------------------------------------------------

void BusMissionManager::StartChoosenMission() {
    // The children are taken from the level before the base call, since StartAfterDelay follows
    // within it and gives skins to this list. A missing level leaves the list empty.
    const BusMission* level = BusLevelAt(selectMissionIndex);
    pedestrians = level != nullptr ? level->pedestrains : std::vector<GameObject*>{};
    ResetPedestrains();
    MissionManager::StartChoosenMission();  // no countdown: StartAfterDelay follows at once
}

void BusMissionManager::StartAfterDelay() {
    MissionManager::StartAfterDelay();
    RefreshPassangerSkin();
}

void BusMissionManager::QuitMission() {
    // Abandoning the stop comes first, so cameras, controls and door are back to normal before the
    // base class quits the mission.
    AbandonStop();
    if (AllMissionsManager* hub = MissionHub(*this)) hub->ResetPassangerList();
    MissionManager::QuitMission();
}

void BusMissionManager::ResetMission() {
    // The level starts again with every child waiting at its place, so nobody may stay seated from the
    // run before: the children would be counted twice and seats would stay shown after the school.
    AbandonStop();
    if (AllMissionsManager* hub = MissionHub(*this)) hub->ResetPassangerList();
    MissionManager::ResetMission();
}

void BusMissionManager::ResetPedestrains() {
    for (GameObject* child : pedestrians) {
        if (child == nullptr) continue;
        PedestrianController* figure = Figure(child);
        // A child still walking off from the run before goes back to its place first (a figure that never
        // started has no place recorded yet and stands where the scene put it).
        if (figure != nullptr && figure->started()) figure->ResetPedestrain();
        // Children that boarded in an earlier run were switched off by MoveOneChild and have to be
        // shown again.
        child->SetActive(true);
        if (figure != nullptr) figure->ChangeAnimation("wave");
    }
}

void BusMissionManager::RefreshPassangerSkin() {
    for (GameObject* child : pedestrians)
        if (PedestrianController* figure = Figure(child)) figure->ShowRandomtexture(true);
}

// --- Stops ---------------------------------------------------------------------------------------------

void BusMissionManager::ReachInterestPoint() {
    // BusMission has already counted the goal just reached when this runs. Without a level it
    // returns before anything is frozen or switched, so there is nothing to undo.
    BusMission* level = BusLevelAt(selectMissionIndex);
    if (level == nullptr) {
        Log::Warningf("BusMissionManager on \"{}\": level {} has no BusMission; no stop is made", name(),
                      selectMissionIndex);
        return;
    }
    AllMissionsManager* hub = MissionHub(*this);
    if (hub != nullptr) hub->SetPlayerBusy(true);
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundBusStop();

    const int32_t i = level->checkPointIndex;  // goals reached so far; goal i - 1 is the one just reached
    const int32_t goals = level->goalCount();
    GameObject* reached = ValueAt(level->checkpoints, i - 1);
    const auto* trigger = reached != nullptr ? reached->GetComponent<BusMissionTrigger>() : nullptr;
    // The camera is moved while the main one still shows, then switched on. Without a camera point
    // it is used from wherever it stands.
    if (starterCamera != nullptr && trigger != nullptr && trigger->cameraPoint != nullptr)
        starterCamera->transform().SetPositionAndRotation(trigger->cameraPoint->position(),
                                                          trigger->cameraPoint->rotation());
    currentPedestrian = trigger != nullptr ? trigger->pedestrian : nullptr;
    SetActive(mainCamera, false);
    SetActive(starterCamera, true);
    // Remembered for the whole stop, so that the door and the children keep to the same vehicle
    // even if the current one changes.
    stopVehicle_ = AllMissionsManager::CurrentPlayer();
    if (hub != nullptr) {
        hub->SetFreezeInOutVehicle(true);
        hub->DisablePlayerControls();
    }

    const auto children = static_cast<int32_t>(pedestrians.size());
    // With three stops and the school there are four goals. To school, i from 1 to 3 boards one
    // child and i = 4 empties the bus; from school, i = 1 boards everybody and i from 2 to 4 drops
    // one child.
    if (!level->isInversed) {
        if (i < goals) {  // a stop: its child boards
            pedIndex = 1;
            currentTarget = "one";
            PreparePassangersForPickUp("one");
        } else {  // the school: everybody gets off
            pedIndex = children;
            currentTarget = "group";
            // One second per child and one more for opening the door: five children start the
            // clock at 6.
            pedestrainGetOffTime = static_cast<float>(children) + 1.0f;
            isBusyWithpedestriansGettingOff = true;
        }
    } else if (i == 1) {  // the school: everybody boards
        pedIndex = children;
        currentTarget = "group";
        PreparePassangersForPickUp("all");
    } else {  // a stop: its child gets off
        pedIndex = 1;
        currentTarget = "one";
        pedestrainGetOffTime = kOneChildClock;
        isBusyWithpedestriansGettingOff = true;
    }
}

// Sets children out at the door and starts the boarding clock. pedIndex must be set before the
// call, because the clock is derived from it. The list is read from the level again, which also
// serves calls made outside ReachInterestPoint.
void BusMissionManager::PreparePassangersForPickUp(std::string amount) {
    if (const BusMission* level = BusLevelAt(selectMissionIndex)) pedestrians = level->pedestrains;
    if (amount == "one") {
        if (currentPedestrian != nullptr) {
            PlaceAtPassengerPoint(*currentPedestrian);
            if (PedestrianController* figure = Figure(currentPedestrian)) figure->ChangeAnimation("walk");
        }
    } else if (amount == "all") {
        const float n = static_cast<float>(pedestrians.size());
        for (size_t i = 0; i < pedestrians.size(); ++i) {
            GameObject* child = pedestrians[i];
            if (child == nullptr) continue;
            PlaceAtPassengerPoint(*child);
            // A line along the children's facing, 1.5 units apart, the first n - 1 units behind the door.
            Transform& t = child->transform();
            // With four children the distances back are 3, 1.5, 0 and -1.5, the negative one
            // meaning ahead of the passenger point.
            t.SetPosition(t.position() - t.forward() * ((n - 1.0f) - kLineSpacing * static_cast<float>(i)));
            if (PedestrianController* figure = Figure(child)) figure->ChangeAnimation("walk");
        }
    }
    // From here StepSequence takes over and treats the stop as boarding. One child gives a clock
    // of 2, three give 4.
    isBusyWithPedestrians = true;
    pedestrainGetOffTime = static_cast<float>(pedIndex) + 1.0f;
}

void BusMissionManager::ContinueAfterinterestPoint() {
    // Cameras and controls are restored first, so the next goal or the finish of the level starts
    // from normal play.
    LeaveStop();
    if (BusMission* level = BusLevelAt(selectMissionIndex)) level->ConfirmCheckPoint();
}

// Undoes what ReachInterestPoint did to the cameras, the controls and the busy state. It leaves
// the two sequence flags alone, so its callers clear them beforehand.
void BusMissionManager::LeaveStop() {
    SetActive(mainCamera, true);
    SetActive(starterCamera, false);
    if (AllMissionsManager* hub = MissionHub(*this)) {
        hub->SetFreezeInOutVehicle(false);
        hub->EnablePlayerControls();
        hub->SetPlayerBusy(false);
    }
    stopVehicle_ = nullptr;
}

// Breaks off a stop without confirming the goal, so no next goal is shown and the level does not
// finish. It does nothing when no stop is running, which lets quitting and resetting call it
// unconditionally.
void BusMissionManager::AbandonStop() {
    if (!AtStop()) return;
    isBusyWithPedestrians = false;
    isBusyWithpedestriansGettingOff = false;
    // Has to come before LeaveStop, which forgets the vehicle.
    if (CarComponents* car = PartsOf(stopVehicle_)) PassengerDoor::Shut(car->passangerDoor);
    LeaveStop();
}

// Advances the stop by one frame, taking a single branch each time. With three children the clock
// starts at 4: the door opens until 3, then a child moves as the clock drops below 3, 2 and 1,
// with the door still told to open in between. After the last child the door closes and the stop
// ends.
void BusMissionManager::StepSequence() {
    if (!AtStop()) return;
    const bool boarding = isBusyWithPedestrians;
    // The player stays busy for the whole stop, whatever else changed it meanwhile.
    AllMissionsManager* hub = MissionHub();
    if (hub != nullptr && !hub->IsPlayerBusy) hub->SetPlayerBusy(true);
    pedestrainGetOffTime -= Time::deltaTime();
    const float t = pedestrainGetOffTime;
    const auto k = static_cast<float>(pedIndex);
    if (t > k && t > 1.0f) {
        TurnDoor(true);
    } else if (t < k && pedIndex >= 1) {
        MoveOneChild(boarding);
        // Lowered after the move, because MoveOneChild uses the current value to pick the child.
        pedIndex -= 1;
    } else if (t > 0.0f && t < PassengerDoor::kClosingFrom) {
        TurnDoor(false);
    } else if (t <= PassengerDoor::kSequenceEnd) {
        // Both flags are cleared before the hand-over, because that may already show the next goal
        // or finish the level.
        isBusyWithPedestrians = false;
        isBusyWithpedestriansGettingOff = false;
        ContinueAfterinterestPoint();
    }
}

// Moves the child whose turn it is and keeps the hub's passenger count in step. A missing child is
// reported but still counted, so that boarding and getting off stay balanced.
void BusMissionManager::MoveOneChild(bool boarding) {
    GameObject* child = nullptr;
    if (currentTarget == "one") {
        child = currentPedestrian;
    } else if (currentTarget == "group") {
        // Groups go from the end of the list: with three children pedIndex runs 3, 2, 1 and picks
        // entries 2, 1, 0.
        child = ValueAt(pedestrians, pedIndex - 1);
    } else {
        // Only ReachInterestPoint starts a stop and it always names the target; an unknown one moves nobody
        // and the stop still runs to its end.
        Log::Warningf("BusMissionManager on \"{}\": stop target \"{}\" is neither \"one\" nor \"group\"",
                      name(), currentTarget);
        return;
    }
    if (child == nullptr)
        Log::Warningf(
            "BusMissionManager on \"{}\": no child to {} here (set the stop's pedestrian and the "
            "level's pedestrains); only the passenger count changes",
            name(), boarding ? "board" : "get off");
    AllMissionsManager* hub = MissionHub(*this);
    PedestrianController* figure = Figure(child);
    if (boarding) {
        // Sent back to its place before being hidden, so a later drop-off or a new run does not
        // begin in the middle of the walk to the door.
        if (figure != nullptr) figure->ResetPedestrain();
        SetActive(child, false);
        if (hub != nullptr) hub->AddPassanger(1, figure != nullptr ? figure->usedSkin : nullptr);
        return;
    }
    // Comes before the null check, so the count falls even when there is no figure to show.
    if (hub != nullptr) hub->RemovePassanger();
    if (child == nullptr) return;
    // This also switches the child on again, as it was hidden when it boarded.
    PlaceAtPassengerPoint(*child);
    child->transform().Rotate({0.0f, 180.0f, 0.0f});  // facing away from the bus
    if (figure != nullptr) figure->ChangeAnimation("walk");
}

// Detaches the child and shows it before looking for the passenger point, so it becomes visible
// even when the vehicle has none.
void BusMissionManager::PlaceAtPassengerPoint(GameObject& child) {
    child.transform().SetParent(nullptr, true);
    child.SetActive(true);
    // No vehicle is remembered outside a stop; PreparePassangersForPickUp can be called as an
    // operation then, and the player's current vehicle is used.
    GameObject* vehicle = stopVehicle_ != nullptr ? stopVehicle_ : AllMissionsManager::CurrentPlayer();
    const CarComponents* car = PartsOf(vehicle);
    if (car == nullptr || car->passangerPoint == nullptr) {
        Log::Warningf(
            "BusMissionManager on \"{}\": the player's vehicle has no passenger point; \"{}\" stays "
            "where it is",
            name(), child.name());
        return;
    }
    child.transform().SetPositionAndRotation(car->passangerPoint->position(),
                                             car->passangerPoint->rotation());
}

// StepSequence calls this on each frame of the opening and closing spans, not once per movement.
void BusMissionManager::TurnDoor(bool open) {
    GameObject* vehicle = stopVehicle_ != nullptr ? stopVehicle_ : AllMissionsManager::CurrentPlayer();
    const CarComponents* car = PartsOf(vehicle);
    if (car != nullptr) PassengerDoor::Swing(car->passangerDoor, open);
}

// --- The per-frame step --------------------------------------------------------------------------------

void BusMissionManager::RunFrame() {
    // Order matters at the end: the stop is advanced before the level timer is considered, so the
    // timer sees the state this frame left behind.
    StepStartButton();
    // Keeps the player from quitting by this button while busy, as during a stop. Without a hub
    // the button keeps its state.
    if (const AllMissionsManager* hub = MissionHub(); quitMissonBtn != nullptr && hub != nullptr)
        quitMissonBtn->interactable = !hub->IsPlayerBusy;
    StepOfferClosing();
    StepGoalDisplay();
    StepSequence();
    TurnArrowToCurrentGoal();
    StepOutOfVehicleGuard();
    // The level time stands still during a stop, so the out-of-vehicle warning cannot start in one either.
    if (!AtStop()) StepLevelTimer();
}

void BusMissionManager::UpdateGoalDisplay() {
    const BusMission* level = BusLevelAt(selectMissionIndex);
    if (level == nullptr) return;
    const int32_t i = level->checkPointIndex;
    // One goal is the school, so five goals make four stops. To school the text runs from "0 / 4"
    // to "3 / 4" and then names the school; from school it is "Pickup!" at index 0, "0 / 4" at 1
    // and "4 / 4" once the last stop is reached.
    const int32_t stops = level->goalCount() - 1;
    auto count = [](int32_t done, int32_t of) { return std::to_string(done) + " / " + std::to_string(of); };
    if (level->isInversed) {
        SetText(goalText, i == 0 ? std::string("Pickup!") : count(i - 1, stops));
        return;
    }
    // The school stays the goal shown while its children get off (i is then one past the last goal).
    const bool school = i >= stops;
    SetText(goalText, school ? std::string("Drive to School") : count(i, stops));
    // Reached only on the way to school; a from-school level has returned above and leaves the
    // image untouched.
    if (countDownCheckpointImage != nullptr)
        countDownCheckpointImage->sprite = school ? missionCheckpointSprite2 : missionCheckpointSprite;
}

// --- Registration --------------------------------------------------------------------------------------

CITYDRIVE_COMPONENT(BusMissionManager) {
    using B = BusMissionManager;
    DescribeVehicleFields(type);
    type.Base<MissionManager>()
        .Field("missionCheckpointSprite2", &B::missionCheckpointSprite2)
        .Field("quitMissonBtn", &B::quitMissonBtn)
        .Field("starterCamera", &B::starterCamera)
        .Field("mainCamera", &B::mainCamera)
        .Field("isBusyWithPedestrians", &B::isBusyWithPedestrians)
        .Field("isBusyWithpedestriansGettingOff", &B::isBusyWithpedestriansGettingOff)
        .Field("pedestrainGetOffTime", &B::pedestrainGetOffTime)
        .Field("pedIndex", &B::pedIndex)
        .Field("currentPedestrian", &B::currentPedestrian)
        .Field("currentTarget", &B::currentTarget)
        .Field("pedestrians", &B::pedestrians)
        .Operation("ResetPedestrains", &B::ResetPedestrains)
        .Operation("RefreshPassangerSkin", &B::RefreshPassangerSkin)
        .Operation("ReachInterestPoint", &B::ReachInterestPoint)
        .Operation("PreparePassangersForPickUp", &B::PreparePassangersForPickUp)
        .Operation("ContinueAfterinterestPoint", &B::ContinueAfterinterestPoint);
}

}  // namespace citydrive
