/*
 * Runs police levels that are offered as calls: an accepted call becomes a timed level whose goals
 * cut to short scenes, until it is finished, failed or quit. RunFrame drives the steps, which
 * share `counting` (the level time runs), `isBusyWithScene` (a goal's scene plays) and
 * `selectMissionIndex` (the level they work on). A reached goal stops the time and starts a scene;
 * when it ends, the level's ConfirmCheckPoint shows the next goal or comes back through
 * FinishLevel. QuitMission puts this state away for free roam.
 */
#include "missions/police/police_missions_manager.h"

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "kit/car_components.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_driving.h"
#include "missions/call_mission_steps.h"
#include "missions/mission_links.h"
#include "missions/optional_refs.h"
#include "missions/police/police_mission.h"
#include "missions/police/police_mission_trigger.h"
#include "missions/target_car.h"
#include "state/audio_manager.h"
#include "state/save_manager.h"
#include "world/pedestrian_controller.h"

namespace citydrive {

namespace {

using optional_refs::SetActive;
using optional_refs::SetText;

}  // namespace

PoliceMissionsManager::PoliceMissionsManager() : MissionManager(MissionKinds::police) {}

void PoliceMissionsManager::Start() {
    SetActive(inTaxiMissionButton, false);
    SetActive(rejectMissionButton, false);
    PublishInstance(instance);
    MissionManager::Start();
    // Police levels come only as calls: nothing shows these starters again.
    DisableMissionStarters();
}

PoliceMission* PoliceMissionsManager::SelectedPoliceLevel() const {
    // May be null, so callers test the result before they use it.
    return LevelComponent<PoliceMission>(selectMissionIndex);
}

bool PoliceMissionsManager::SelectedIsChase() const {
    const PoliceMission* level = SelectedPoliceLevel();
    // Without a level the answer is no, and the timer then treats the level like one that is not a
    // chase.
    return level != nullptr && level->IsChase();
}

bool PoliceMissionsManager::isAnyScreenOpen() {
    return CallMissionSteps::AnyScreenOpen(*this);
}

std::string PoliceMissionsManager::OfferDescription(int32_t num) const {
    const auto* level = LevelComponent<PoliceMission>(num);
    return level != nullptr ? level->missionDescription : "";
}

// --- Calls ---------------------------------------------------------------------------------------------

void PoliceMissionsManager::RequestRandomMission() {
    CallMissionSteps::RequestCall(*this);
}

void PoliceMissionsManager::CancelRandomMission() {
    CallMissionSteps::CancelCall(*this);
}

// --- Starting ------------------------------------------------------------------------------------------

void PoliceMissionsManager::StartChoosenMission() {
    AllMissionsManager* hub = MissionHub(*this);
    if (hub != nullptr) hub->EnableOnlyActiveMissions(missionGroupID);
    // A robbery played earlier leaves its own picture here (see UpdateGoalDisplay), so each start
    // puts the general one back.
    if (countDownCheckpointImage != nullptr) countDownCheckpointImage->sprite = missionCheckpointSprite;
    CallMissionSteps::FillRewardButtons(*this, RewardOf(selectMissionIndex));
    // StepPoliceLevelTimer takes the frame time off this value while `counting` is on.
    currentLevelTime = LevelTimeOf(selectMissionIndex);
    // A start ends the offer: a close still pending from a turned-down call would shut the running screen.
    isCanceling = false;
    ChooseMissionScreen(MissionScreen::Countdown);
    DisableMissionStarters();
    SetActive(LevelObject(selectMissionIndex), true);
    PoliceMission* level = SelectedPoliceLevel();
    if (level != nullptr) {
        // The index keeps its value from an earlier run of this level, so it must go back to 0
        // before goal 0 is shown.
        level->checkPointIndex = 0;
        level->ShowCheckpoint(0);
    }
    EnableProps();
    if (level != nullptr && level->IsChase()) {
        // In a chase goal 0 is the car to catch, so its TargetCar is looked up on the goal object.
        // A level without goals gives null and ends in the warning below.
        GameObject* goal = level->checkpoints.empty() ? nullptr : level->checkpoints.front();
        if (TargetCar* target = goal != nullptr ? goal->GetComponent<TargetCar>() : nullptr) {
            target->SetEnabled(true);
            target->SetupTarget(level->MissionAiWaypoints);
        } else {
            Log::Warningf("PoliceMissionsManager on \"{}\": chase level {} has no TargetCar on goal 0",
                          name(), selectMissionIndex);
        }
    }
    // With the delay at 0 the direct call below is not taken for a repeat, as 0 is not under -1,
    // so the level starts at once; the countdown left on brings the repeat later.
    countingDownDelay = 0.0f;
    isCountingDown = true;
    StartAfterDelay();
}

void PoliceMissionsManager::StartAfterDelay() {
    // The countdown, started from 0, calls this again about a second into the level. By then the level may
    // be held (a scene, the out-of-vehicle warning, a chase's end) or over: the repeat must not restart its
    // time, release the player or cover the screen that holds it.
    const bool repeat = isCountingDown && countingDownDelay < -1.0f;
    // A delay of -1.02 with `counting` off returns here; with it on, the shared start runs a
    // second time.
    if (repeat && !counting) return;
    MissionManager::StartAfterDelay();
    // Called for the other level types too, where it hides the bar.
    SetActive(bustedBarUi, SelectedIsChase());
}

void PoliceMissionsManager::EnableProps() {
    // SetActive ignores null, so a level's entry may be left empty.
    SetActive(ValueAt(missionPropsContainers, selectMissionIndex), true);
}

void PoliceMissionsManager::DisableProps() {
    SetActive(ValueAt(missionPropsContainers, selectMissionIndex), false);
}

// --- Scenes at goals -----------------------------------------------------------------------------------

void PoliceMissionsManager::ReachInterestPoint() {
    AllMissionsManager* hub = MissionHub(*this);
    PoliceMission* level = SelectedPoliceLevel();
    if (hub != nullptr) hub->SetPlayerBusy(true);
    // The level has already raised its index: after goal 0 it holds 1, and 1 - 1 gives the goal
    // just reached. Without a level, -1 stands for no goal.
    const int32_t reached = level != nullptr ? level->checkPointIndex - 1 : -1;
    GameObject* goal = level != nullptr ? ValueAt(level->checkpoints, reached) : nullptr;
    PoliceMissionTrigger* trigger = goal != nullptr ? goal->GetComponent<PoliceMissionTrigger>() : nullptr;
    CallMissionSteps::CutToSceneCamera(mainCamera, starterCamera,
                                       trigger != nullptr ? trigger->cameraPoint : nullptr);
    if (hub != nullptr) {
        hub->SetFreezeInOutVehicle(true);
        hub->DisablePlayerControls();
    }
    // StepScene counts this down once `isBusyWithScene` is set at the end of this method.
    busyCounterDelay = kSceneSeconds;
    // Keeps the scene from costing level time, and makes a countdown repeat that falls into the
    // scene return early in StartAfterDelay.
    counting = false;
    Log::Info("Event Happening Here : " + (level != nullptr ? level->missionType : std::string()));
    if (level != nullptr && level->IsRobbery()) {
        currentPedestrian = trigger != nullptr ? trigger->pedestrian : nullptr;
        auto* witness =
            currentPedestrian != nullptr ? currentPedestrian->GetComponent<PedestrianController>() : nullptr;
        // A missing witness costs only the wave: the scene still plays and the level goes on after
        // it.
        if (witness != nullptr) {
            witness->ChangeAnimation("wave");
        } else {
            Log::Warningf("PoliceMissionsManager on \"{}\": the robbery at goal {} has no pedestrian to wave",
                          name(), reached);
        }
    }
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundPoliceStop();
    isBusyWithScene = true;
}

void PoliceMissionsManager::ContinueAfterinterestPoint() {
    // Must come before ConfirmCheckPoint: after the last goal that call reaches FinishLevel, which
    // turns `counting` off, and setting it afterwards would let the time run behind the finished
    // screen.
    counting = true;
    CallMissionSteps::ReturnFromScene(mainCamera, starterCamera);
    if (PoliceMission* level = SelectedPoliceLevel()) level->ConfirmCheckPoint();
}

void PoliceMissionsManager::AbandonScene() {
    // With no scene playing the cameras are left alone. Unlike a scene that runs out, an abandoned
    // one neither restarts the level time nor confirms the goal.
    if (!isBusyWithScene) return;
    isBusyWithScene = false;
    CallMissionSteps::ReturnFromScene(mainCamera, starterCamera);
}

void PoliceMissionsManager::PauseTime() {
    // StepSiren reads the same flag, so pausing also silences the siren unless a scene is playing.
    counting = false;
}

void PoliceMissionsManager::ResumeTime() {
    counting = true;
}

void PoliceMissionsManager::HideWapointArrow() {
    SetActive(waypointArrow, false);
}

// --- Ending --------------------------------------------------------------------------------------------

void PoliceMissionsManager::FinishLevel(bool isWithoutScreen, bool keepCar) {
    // As the shared finish: the level time and the out-of-vehicle guard stop here, so the finished screen
    // holds whatever happens behind it (the player getting out, a pause and resume, the time running out
    // in this same frame).
    counting = false;
    outOfVehicleWarning = false;
    // Recorded before the branch below, so a finish without a screen counts as well.
    if (SaveManager* saves = MissionSaves(*this)) saves->FinishPoliceMission(selectMissionIndex);
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(true);
    SetActive(waypointArrow, false);
    Log::Info("Mission Finished");
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundMissionSuccess();
    // With no screen to show, the clean-up follows at once.
    if (isWithoutScreen) {
        QuitMission();
        return;
    }
    // The goals of a chase include the target car, so hiding them would take away a car that is to
    // be kept.
    if (!keepCar)
        if (PoliceMission* level = SelectedPoliceLevel()) level->DisableAllcheckPoints();
    ChooseMissionScreen(MissionScreen::Finished);
}

void PoliceMissionsManager::QuitMission() {
    AllMissionsManager* hub = MissionHub(*this);
    // A quit ends a running scene too: its end would otherwise restart the level time in free roam.
    AbandonScene();
    SetActive(rejectMissionButton, false);
    if (hub != nullptr) {
        hub->EnableSpecialMissions();
        hub->PauseTime(false);
    }
    // A new wait is drawn at each quit, so the next call does not go by what was left of the last
    // one.
    orderWaitingTime = CallMissionSteps::DrawWait(*this);
    counting = false;
    isShowingMissionUi = false;
    // The level's one-second "GO" must not reopen the running screen of a level that was quit.
    isCountingDown = false;
    // Works from `selectMissionIndex`, which must still name the level being quit.
    DisableProps();
    outOfVehicleWarning = false;
    DisableMissions();
    CloseMissionScreens();
    SetActive(waypointArrow, false);
    SetActive(bustedBarUi, false);
    if (PoliceMission* level = SelectedPoliceLevel(); level != nullptr && level->IsChase()) {
        GameObject* goal = level->checkpoints.empty() ? nullptr : level->checkpoints.front();
        TargetCar* target = goal != nullptr ? goal->GetComponent<TargetCar>() : nullptr;
        if (target != nullptr) {
            // A quit ends the chase for good: an end still counting down must not finish the level later,
            // and a target still on its route stops being a mission car (health bar hidden, route left).
            // Only a car the player took over in this chase stays in the world.
            target->isFinishingLevel = false;
            target->missionStarted = false;
            if (target->enabled()) target->ChangeCarToNormal(target->keepVehicle);
        }
        // A chase without a TargetCar has nothing to keep, so its goals are put away too.
        if (target == nullptr || !target->keepVehicle) level->DisableAllcheckPoints();
    }
    // `inMission` is cleared near the end, once the level, its screens and its target car have
    // been dealt with.
    if (hub != nullptr) {
        hub->inMission = false;
        hub->EnableCarMission();
    }
}

// --- The per-frame step --------------------------------------------------------------------------------

void PoliceMissionsManager::RunFrame() {
    // The order matters. StepScene runs before StepPoliceLevelTimer, so a scene that ends the
    // level turns `counting` off before the time can run out in the same frame. StepSiren runs
    // last and sees the flags as the other steps leave them.
    StepStartButton();
    CallMissionSteps::StepCalls(*this);
    StepScene();
    CallMissionSteps::StepCallOfferClosing(*this);
    StepCountdown();
    StepGoalDisplay();
    StepOutOfVehicleGuard();
    StepPoliceLevelTimer();
    StepSiren();
}

void PoliceMissionsManager::StepSiren() {
    const auto setSiren = [](GameObject* vehicle, bool on) {
        // The remembered car can be destroyed between two frames while its pointer is still held,
        // so that is tested before its components are touched.
        if (vehicle == nullptr || vehicle->destroyed()) return;
        if (auto* driving = vehicle->GetComponent<VehicleDriving>()) driving->sirenOn = on;
    };
    // ReachInterestPoint turns `counting` off, so the scene flag is needed to keep the siren on
    // through a scene.
    const bool levelRuns = counting || isBusyWithScene;
    const TrafficController* traffic = TrafficController::instance;
    GameObject* driven = traffic != nullptr ? traffic->DrivenVehicle() : nullptr;
    const CarComponents* car = driven != nullptr ? driven->GetComponent<CarComponents>() : nullptr;
    // Only a different police car takes over the siren. On foot, or in a car of another type, the
    // condition fails and the remembered car keeps its siren while the level runs.
    if (levelRuns && car != nullptr && car->carType == MissionKinds::police.typeKey &&
        driven != sirenVehicle_) {
        // The old car is silenced before it is forgotten; afterwards nothing here could reach it.
        setSiren(sirenVehicle_, false);
        sirenVehicle_ = driven;
    }
    if (sirenVehicle_ == nullptr) return;
    setSiren(sirenVehicle_, levelRuns);
    // Forgotten after being switched off, so later frames return at the null test and no longer
    // write to that car's siren.
    if (!levelRuns) sirenVehicle_ = nullptr;
}

void PoliceMissionsManager::StepScene() {
    if (!isBusyWithScene) return;
    busyCounterDelay -= Time::deltaTime();
    // With 0.01 s left and a frame of 0.02 s the delay becomes -0.01 and the scene ends in this
    // frame.
    if (busyCounterDelay > 0.0f) return;
    // Cleared before the continuation, so that it runs once for each scene.
    isBusyWithScene = false;
    ContinueAfterinterestPoint();
}

void PoliceMissionsManager::UpdateGoalDisplay() {
    PoliceMission* level = SelectedPoliceLevel();
    if (level == nullptr) return;
    const int32_t i = level->checkPointIndex;
    const int32_t n = level->goalCount();
    if (level->IsChase()) {
        SetText(goalText, "Bust the target!");
    } else if (level->IsRobbery()) {
        // The last goal of a robbery is the station: with two goals, index 0 asks to stop the
        // robbery and index 1 to drive to the station.
        const bool atStation = i + 1 == n;
        SetText(goalText, atStation ? "Drive to the Police Station" : "Stop the robbery!");
        if (countDownCheckpointImage != nullptr)
            countDownCheckpointImage->sprite =
                atStation ? missionCheckpointSpritePoliceStation : missionCheckpointSpriteRobbery;
    } else {
        SetText(goalText, "Offer Assistence!");
    }
    TurnArrowToCurrentGoal();
}

void PoliceMissionsManager::StepPoliceLevelTimer() {
    // The out-of-vehicle warning holds the level time by itself, without touching `counting`, so
    // the time goes on when the warning is cleared.
    if (!counting || outOfVehicleWarning) return;
    currentLevelTime -= Time::deltaTime();
    // A chase skips this check, so being out of the car is not tested here while the target is
    // pursued.
    if (!SelectedIsChase()) CheckOutOfVehicle();
    if (currentLevelTime <= 0.0f) {
        // Turned off before FailLevel, so the next frame returns at the top and the level does not
        // fail again.
        counting = false;
        // A frame usually steps past zero, for example from 0.01 to -0.01; the time is set back to
        // 0 before FailLevel and the timer display step can read it.
        currentLevelTime = 0.0f;
        FailLevel();
    }
    StepTimerColourAndBeeps();
}

// --- Registration --------------------------------------------------------------------------------------

CITYDRIVE_COMPONENT(PoliceMissionsManager) {
    using P = PoliceMissionsManager;
    DescribeVehicleFields(type);
    type.Base<MissionManager>()
        .Field("missionPropsContainers", &P::missionPropsContainers)
        .Field("missionCheckpointSpriteRobbery", &P::missionCheckpointSpriteRobbery)
        .Field("missionCheckpointSpritePoliceStation", &P::missionCheckpointSpritePoliceStation)
        .Field("inTaxiMissionButton", &P::inTaxiMissionButton)
        .Field("bustedBarUi", &P::bustedBarUi)
        .Field("starterCamera", &P::starterCamera)
        .Field("mainCamera", &P::mainCamera)
        .Field("minOrderWaitInSeconds", &P::minOrderWaitInSeconds)
        .Field("maxOrderWaitInSeconds", &P::maxOrderWaitInSeconds)
        .Field("taxiWaitingOrder", &P::taxiWaitingOrder)
        .Field("orderWaitingTime", &P::orderWaitingTime)
        .Field("isShowingMissionUi", &P::isShowingMissionUi)
        .Field("isCanceledByPlayer", &P::isCanceledByPlayer)
        .Field("isBusyWithScene", &P::isBusyWithScene)
        .Field("busyCounterDelay", &P::busyCounterDelay)
        .Field("currentPedestrian", &P::currentPedestrian)
        .Operation("EnableProps", &P::EnableProps)
        .Operation("DisableProps", &P::DisableProps)
        .Operation("RequestRandomMission", &P::RequestRandomMission)
        .Operation("CancelRandomMission", &P::CancelRandomMission)
        .Operation("ReachInterestPoint", &P::ReachInterestPoint)
        .Operation("ContinueAfterinterestPoint", &P::ContinueAfterinterestPoint)
        .Operation("PauseTime", &P::PauseTime)
        .Operation("ResumeTime", &P::ResumeTime)
        .Operation("HideWapointArrow", &P::HideWapointArrow)
        .Operation("isAnyScreenOpen", &P::isAnyScreenOpen);
}

}  // namespace citydrive
