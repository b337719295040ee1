/*
 * Runs taxi fares from accepted call to drop-off. StartChoosenMission sets up the chosen level and
 * starts it in the same call, and ReachInterestPoint then turns each reached goal into a short
 * scene. That scene is driven by shared state: one of two busy flags, the clock
 * pedestrainGetOffTime, the head count pedIndex and the figure currentPedestrian. RunFrame
 * advances it through StepSequence, which at the end lets ContinueAfterinterestPoint restore the
 * view and confirm the goal. Quitting or resetting has to go through AbandonSequence first,
 * because a set flag keeps the scene running and the level timer stopped.
 */
#include "missions/taxi/taxi_mission_manager.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/car_components.h"
#include "missions/call_mission_steps.h"
#include "missions/mission_links.h"
#include "missions/optional_refs.h"
#include "missions/passenger_door.h"
#include "missions/taxi/taxi_mission.h"
#include "missions/taxi/taxi_mission_trigger.h"
#include "world/pedestrian_controller.h"

namespace citydrive {

namespace {

using optional_refs::SetActive;
using optional_refs::SetText;

// Gives null both for a missing object and for one without the component, so callers need a single
// test before animating.
PedestrianController* Figure(GameObject* object) {
    return object != nullptr ? object->GetComponent<PedestrianController>() : nullptr;
}

// Asks for the current player on every call instead of keeping a pointer, so door and seat work
// follows whichever vehicle is current at that moment.
CarComponents* PlayerCar() {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    return player != nullptr ? player->GetComponent<CarComponents>() : nullptr;
}

}  // namespace

TaxiMissionManager::TaxiMissionManager() : MissionManager(MissionKinds::taxi) {}

void TaxiMissionManager::Start() {
    SetActive(inTaxiMissionButton, false);
    SetActive(rejectMissionButton, false);
    // Taxi levels come only as calls: nothing shows these starters again.
    DisableMissionStarters();
    PublishInstance(instance);
    MissionManager::Start();
}

// Looked up from selectMissionIndex each time, so a changed selection takes effect at once;
// callers must handle null.
TaxiMission* TaxiMissionManager::SelectedTaxiLevel() const {
    return LevelComponent<TaxiMission>(selectMissionIndex);
}

bool TaxiMissionManager::isAnyScreenOpen() {
    return CallMissionSteps::AnyScreenOpen(*this);
}

std::string TaxiMissionManager::OfferDescription(int32_t num) const {
    const auto* level = LevelComponent<TaxiMission>(num);
    return level != nullptr ? level->missionDescription : "";
}

// --- Calls ---------------------------------------------------------------------------------------------

void TaxiMissionManager::RequestRandomMission() {
    CallMissionSteps::RequestCall(*this);
}

void TaxiMissionManager::CancelRandomMission() {
    CallMissionSteps::CancelCall(*this);
}

// --- Starting ------------------------------------------------------------------------------------------

void TaxiMissionManager::StartChoosenMission() {
    AllMissionsManager* hub = MissionHub(*this);
    if (hub != nullptr) {
        // The base StartChoosenMission is not called, so everything a taxi start needs is done in
        // this method.
        hub->SetFreezeInOutVehicle(true);
        hub->EnableOnlyActiveMissions(missionGroupID);
    }
    if (countDownCheckpointImage != nullptr) countDownCheckpointImage->sprite = missionCheckpointSprite;
    CallMissionSteps::FillRewardButtons(*this, RewardOf(selectMissionIndex));
    currentLevelTime = LevelTimeOf(selectMissionIndex);
    TaxiMission* level = SelectedTaxiLevel();
    // Takes a copy of the level's list of pointers. Without a level the list is emptied, so
    // ResetPedestrains cannot touch the figures of an earlier fare. It must be filled before that
    // call.
    pedestrians = level != nullptr ? level->pedestrains : std::vector<GameObject*>{};
    ResetPedestrains();
    // A start ends the offer: a close still pending from a turned-down call would shut the running screen.
    isCanceling = false;
    ChooseMissionScreen(MissionScreen::Countdown);
    SetActive(LevelObject(selectMissionIndex), true);
    if (level != nullptr) {
        // The index is a member of the level and may still hold the last goal of an earlier run,
        // so it goes back to 0 together with the goal shown.
        level->checkPointIndex = 0;
        level->ShowCheckpoint(0);
    }
    // Called directly, so although the Countdown screen was just chosen, the run begins without
    // any delay.
    StartAfterDelay();
}

// The skin is changed after the base start and not in StartChoosenMission, so whatever path
// reaches this override also dresses the fare.
void TaxiMissionManager::StartAfterDelay() {
    MissionManager::StartAfterDelay();
    RefreshPassangerSkin();
}

// Undoes what a finished or broken-off run left behind: figures hidden on boarding are shown
// again, and walking ones return to idle. Null entries are skipped.
void TaxiMissionManager::ResetPedestrains() {
    for (GameObject* pedestrian : pedestrians) {
        if (pedestrian == nullptr) continue;
        pedestrian->SetActive(true);
        if (PedestrianController* figure = Figure(pedestrian)) figure->ChangeAnimation("idle");
    }
}

void TaxiMissionManager::RefreshPassangerSkin() {
    TaxiMission* level = SelectedTaxiLevel();
    // The first entry of the level's list is the fare; a missing level or an empty list gives
    // null, which ends in the warning below.
    currentPedestrian =
        level != nullptr && !level->pedestrains.empty() ? level->pedestrains.front() : nullptr;
    if (PedestrianController* fare = Figure(currentPedestrian)) {
        fare->ShowRandomtexture(false);
    } else {
        Log::Warningf("TaxiMissionManager on \"{}\": level {} has no fare (pedestrains[0])", name(),
                      selectMissionIndex);
    }
}

// --- Sequences at goals --------------------------------------------------------------------------------

void TaxiMissionManager::PlaceAtPassengerPoint(GameObject& figure) {
    // Detaching and showing come before the vehicle check, so without a passenger point the figure
    // still appears and is merely not moved to the car.
    figure.transform().SetParent(nullptr, true);
    figure.SetActive(true);
    CarComponents* car = PlayerCar();
    if (car == nullptr || car->passangerPoint == nullptr) {
        Log::Warningf("TaxiMissionManager on \"{}\": the player's vehicle has no passenger point", name());
        return;
    }
    figure.transform().SetPositionAndRotation(car->passangerPoint->position(),
                                              car->passangerPoint->rotation());
}

// Expects pedIndex to be set already, because the clock is derived from it: one fare gives 1 + 1 =
// 2 seconds, the same as kSequenceStart. StepSequence then has one second of door opening before
// the clock falls below the head count.
void TaxiMissionManager::PreparePassangersForPickUp(std::string /*amount*/) {
    TaxiMission* level = SelectedTaxiLevel();
    currentPedestrian =
        level != nullptr && !level->pedestrains.empty() ? level->pedestrains.front() : nullptr;
    if (currentPedestrian != nullptr) PlaceAtPassengerPoint(*currentPedestrian);
    isBusyWithPedestrians = true;
    pedestrainGetOffTime = static_cast<float>(pedIndex) + 1.0f;
}

void TaxiMissionManager::ReachInterestPoint() {
    AllMissionsManager* hub = MissionHub(*this);
    TaxiMission* level = SelectedTaxiLevel();
    if (hub != nullptr) hub->SetPlayerBusy(true);
    // With no level both numbers are 0, so the getting-off branch is taken without a figure; its
    // clock still runs out and brings the cameras back.
    const int32_t i = level != nullptr ? level->checkPointIndex : 0;
    const int32_t n = level != nullptr ? level->goalCount() : 0;
    // The level's index has already moved past the goal just reached, hence i - 1.
    GameObject* goal = level != nullptr ? ValueAt(level->checkpoints, i - 1) : nullptr;
    TaxiMissionTrigger* trigger = goal != nullptr ? goal->GetComponent<TaxiMissionTrigger>() : nullptr;
    // Matters only for getting off: on a pickup PreparePassangersForPickUp replaces it with the
    // level's fare.
    currentPedestrian = trigger != nullptr ? trigger->pedestrian : nullptr;
    CallMissionSteps::CutToSceneCamera(mainCamera, starterCamera,
                                       trigger != nullptr ? trigger->cameraPoint : nullptr);
    if (hub != nullptr) {
        hub->SetFreezeInOutVehicle(true);
        hub->DisablePlayerControls();
    }
    // Goals remaining means a pickup, none remaining means the destination. With two goals,
    // reaching the first gives i = 1, n = 2 and the fare boards; reaching the second gives i = 2
    // and the fare gets out.
    if (i < n) {
        pedIndex = 1;
        currentTarget = "one";
        PreparePassangersForPickUp("");
        // Has to follow the preparation, which chooses the figure and activates it.
        if (PedestrianController* fare = Figure(currentPedestrian)) fare->ChangeAnimation("walk");
        Log::Info("pickup Here");
    } else {
        Log::Info("Drop Here");
        pedIndex = 1;
        // The figure is not placed yet; StepSequence does that once the door has had its second to
        // open.
        isBusyWithpedestriansGettingOff = true;
        pedestrainGetOffTime = kSequenceStart;
        currentTarget = "one";
    }
}

void TaxiMissionManager::ContinueAfterinterestPoint() {
    // The view is restored before the level is told, so whatever ConfirmCheckPoint sets off begins
    // with the game camera back.
    CallMissionSteps::ReturnFromScene(mainCamera, starterCamera);
    if (TaxiMission* level = SelectedTaxiLevel()) level->ConfirmCheckPoint();
}

// Unlike ContinueAfterinterestPoint, it leaves the goal unconfirmed. Outside a sequence it returns
// at once, so a quit on the road touches neither cameras nor door.
void TaxiMissionManager::AbandonSequence() {
    if (!InSequence()) return;
    isBusyWithPedestrians = false;
    isBusyWithpedestriansGettingOff = false;
    pedIndex = 0;
    // StepSequence stops turning the door once both flags are clear, so the door has to be shut
    // here.
    if (CarComponents* car = PlayerCar()) PassengerDoor::Shut(car->passangerDoor);
    CallMissionSteps::ReturnFromScene(mainCamera, starterCamera);
}

void TaxiMissionManager::TurnDoor(bool open) {
    CarComponents* car = PlayerCar();
    if (car != nullptr) PassengerDoor::Swing(car->passangerDoor, open);
}

// Advances the clock and does at most one thing per frame. With pedIndex 1, a clock of 1.5 opens
// the door; 0.9 is below 1, so the figure changes places and pedIndex becomes 0; 0.7 does nothing;
// 0.3 closes the door; -0.5 ends the scene. After a long frame that jumps from 1.2 to -1, the
// figure still moves first, and the end waits for the next frame.
void TaxiMissionManager::StepSequence() {
    const bool boarding = isBusyWithPedestrians;
    if (!boarding && !isBusyWithpedestriansGettingOff) return;
    const float t = pedestrainGetOffTime - Time::deltaTime();
    pedestrainGetOffTime = t;
    const auto people = static_cast<float>(pedIndex);
    // The second test matters once pedIndex is 0: a clock of 0.9 is above 0 and would otherwise
    // open the door again.
    if (t > people && t > 1.0f) {
        TurnDoor(true);
    } else if (t < people && pedIndex > 0) {
        AllMissionsManager* hub = MissionHub(*this);
        PedestrianController* figure = Figure(currentPedestrian);
        if (boarding) {
            // The walking fare disappears and is shown seated in the same frame.
            if (figure != nullptr) figure->ResetPedestrain();
            SetActive(currentPedestrian, false);
            if (hub != nullptr) hub->AddPassanger(1, figure != nullptr ? figure->usedSkin : nullptr);
        } else {
            if (hub != nullptr) hub->RemovePassanger();
            if (currentPedestrian != nullptr) {
                PlaceAtPassengerPoint(*currentPedestrian);
                // The half turn about the vertical axis must follow the placing, which overwrites
                // the rotation.
                currentPedestrian->transform().Rotate({0.0f, 180.0f, 0.0f});
            }
            if (figure != nullptr) figure->ChangeAnimation("walk");
        }
        // Makes the exchange happen once: at 0 this branch can no longer be entered.
        pedIndex -= 1;
    } else if (t > 0.0f && t < PassengerDoor::kClosingFrom) {
        TurnDoor(false);
    } else if (t <= PassengerDoor::kSequenceEnd) {
        // The flag is cleared before the level continues, so InSequence() is already false for
        // anything ConfirmCheckPoint triggers.
        if (boarding) {
            isBusyWithPedestrians = false;
        } else {
            isBusyWithpedestriansGettingOff = false;
        }
        ContinueAfterinterestPoint();
    }
}

// --- Ending --------------------------------------------------------------------------------------------

void TaxiMissionManager::QuitMission() {
    AllMissionsManager* hub = MissionHub(*this);
    // A quit ends a fare getting in or out too: the sequence would otherwise seat the fare after the quit.
    AbandonSequence();
    SetActive(rejectMissionButton, false);
    if (hub != nullptr) {
        hub->EnableSpecialMissions();
        hub->PauseTime(false);
        hub->ResetPassangerList();
    }
    // The next call gets a newly drawn wait, and clearing isCanceledByPlayer lets calls come by
    // themselves again.
    orderWaitingTime = CallMissionSteps::DrawWait(*this);
    isCanceledByPlayer = false;
    isShowingMissionUi = false;
    counting = false;
    outOfVehicleWarning = false;
    DisableMissions();
    CloseMissionScreens();
    SetActive(waypointArrow, false);
    if (hub != nullptr) {
        hub->inMission = false;
        hub->EnableCarMission();
    }
    SetActive(inTaxiMissionButton, true);
}

void TaxiMissionManager::ResetMission() {
    // The fare starts again from its pickup, so the failed run's passenger must not stay seated (the next
    // pickup would show two).
    AbandonSequence();
    if (AllMissionsManager* hub = MissionHub(*this)) hub->ResetPassangerList();
    // Comes last, so the base reset begins with no sequence running and the passenger list reset.
    MissionManager::ResetMission();
}

// --- The per-frame step --------------------------------------------------------------------------------

void TaxiMissionManager::RunFrame() {
    // The base RunFrame is not called, so a step missing from this list does not run for taxis.
    // StepSequence stands before the timer test, so the level time resumes in the very frame a
    // sequence ends.
    StepStartButton();
    CallMissionSteps::StepCalls(*this);
    CallMissionSteps::StepCallOfferClosing(*this);
    StepCountdown();
    StepGoalDisplay();
    StepSequence();
    TurnArrowToCurrentGoal();
    StepOutOfVehicleGuard();
    // The level time stands still while a fare gets in or out, so no warning can start meanwhile either.
    if (!InSequence()) StepLevelTimer();
}

void TaxiMissionManager::UpdateGoalDisplay() {
    TaxiMission* level = SelectedTaxiLevel();
    if (level == nullptr) return;
    const int32_t i = level->checkPointIndex;
    const int32_t n = level->goalCount();
    auto icon = [&](const SpriteRef& sprite) {
        if (countDownCheckpointImage != nullptr) countDownCheckpointImage->sprite = sprite;
    };
    // With n = 2, index 0 asks for the pickup, 1 names the destination and 2 reports completion,
    // leaving the icon as it was. Inversed levels change only the text, never the icon, and show
    // an empty text from the last goal on.
    if (!level->isInversed) {
        if (i == n - 1) {
            SetText(goalText, "Drive to Destination!");
            icon(missionCheckpointSprite2);
        } else if (i < n - 1) {
            SetText(goalText, "Pickup the Passanger!");
            icon(missionCheckpointSprite);
        } else {
            SetText(goalText, "Mission Completed!");
        }
    } else if (i == 0) {
        SetText(goalText, "Pickup!");
    } else if (i < n - 1) {
        SetText(goalText, "Pickup the Passanger!");
    } else {
        SetText(goalText, "");
    }
}

// --- Registration --------------------------------------------------------------------------------------

CITYDRIVE_COMPONENT(TaxiMissionManager) {
    using T = TaxiMissionManager;
    DescribeVehicleFields(type);
    // Run-time state is registered beside the scene data; the private sequence helpers are not.
    type.Base<MissionManager>()
        .Field("missionCheckpointSprite2", &T::missionCheckpointSprite2)
        .Field("inTaxiMissionButton", &T::inTaxiMissionButton)
        .Field("starterCamera", &T::starterCamera)
        .Field("mainCamera", &T::mainCamera)
        .Field("isBusyWithPedestrians", &T::isBusyWithPedestrians)
        .Field("isBusyWithpedestriansGettingOff", &T::isBusyWithpedestriansGettingOff)
        .Field("pedestrainGetOffTime", &T::pedestrainGetOffTime)
        .Field("pedIndex", &T::pedIndex)
        .Field("currentPedestrian", &T::currentPedestrian)
        .Field("currentTarget", &T::currentTarget)
        .Field("pedestrians", &T::pedestrians)
        .Field("minOrderWaitInSeconds", &T::minOrderWaitInSeconds)
        .Field("maxOrderWaitInSeconds", &T::maxOrderWaitInSeconds)
        .Field("taxiWaitingOrder", &T::taxiWaitingOrder)
        .Field("orderWaitingTime", &T::orderWaitingTime)
        .Field("isShowingMissionUi", &T::isShowingMissionUi)
        .Field("isCanceledByPlayer", &T::isCanceledByPlayer)
        .Operation("RequestRandomMission", &T::RequestRandomMission)
        .Operation("CancelRandomMission", &T::CancelRandomMission)
        .Operation("ResetPedestrains", &T::ResetPedestrains)
        .Operation("RefreshPassangerSkin", &T::RefreshPassangerSkin)
        .Operation("PreparePassangersForPickUp", &T::PreparePassangersForPickUp)
        .Operation("ReachInterestPoint", &T::ReachInterestPoint)
        .Operation("ContinueAfterinterestPoint", &T::ContinueAfterinterestPoint)
        .Operation("isAnyScreenOpen", &T::isAnyScreenOpen);
}

}  // namespace citydrive
