#include "missions/mission_manager.h"

#include <cmath>
#include <string>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_level.h"
#include "missions/mission_links.h"
#include "missions/optional_refs.h"
#include "state/audio_manager.h"
#include "state/money_format.h"
#include "state/money_math.h"
#include "state/save_manager.h"
#include "state/update_money_garage.h"

namespace citydrive {

namespace {

using optional_refs::SetActive;
using optional_refs::SetText;

}  // namespace

// Keeps a pointer to `kind`, not a copy, so the kind data must outlive the manager.
MissionManager::MissionManager(const MissionKind& kind) : kind_(&kind) {
    cancelDelay = kind.startCancelDelay;
}

void MissionManager::Start() {
    CheckSceneData();
    CloseMissionScreens();
}

void MissionManager::CheckSceneData() const {
    const size_t levels = missionsList.size();
    if (levels == 0)
        Log::Warningf("{} on \"{}\": missionsList is empty; the kind has no level", typeName(), name());
    // The lists run parallel, with the level number as index. A shorter list leaves some level
    // without its starter, time or reward; this check only warns, and the later lookups fall back
    // to 0 or null.
    auto sameLength = [&](size_t n, const char* field) {
        if (n != levels)
            Log::Warningf("{} on \"{}\": {} has {} entries but missionsList has {}", typeName(), name(),
                          field, n, levels);
    };
    sameLength(missionStarters.size(), "missionStarters");
    sameLength(missionsTime.size(), "missionsTime");
    sameLength(missionReward.size(), "missionReward");
    // The two extra screens of a vehicle kind are the vehicle-required and the out-of-vehicle one.
    const size_t screens = kind().requiresVehicle ? 7 : 5;
    if (missionScreens.size() < screens)
        Log::Warningf("{} on \"{}\": missionScreens has {} screens, the kind uses {}", typeName(), name(),
                      missionScreens.size(), screens);
}

// --- Screens -------------------------------------------------------------------------------------------

void MissionManager::CloseMissionScreens() {
    for (GameObject* screen : missionScreens) SetActive(screen, false);
    // With no ending on screen, PayReward and GetMoreTime refuse to act until the finished or
    // failed screen is chosen again.
    endingShown_ = -1;
}

// Shows one screen in place of whichever was up. An index outside `missionScreens` leaves them all
// hidden.
void MissionManager::ChooseMissionScreen(int32_t num) {
    CloseMissionScreens();
    if (InRange(missionScreens, num)) SetActive(missionScreens[static_cast<size_t>(num)], true);
    // Must follow CloseMissionScreens, which resets the value to -1. It does not depend on the
    // screen object existing, so a reward can still be paid in a scene without a finished screen.
    if (num == MissionScreen::Finished || num == MissionScreen::Failed) endingShown_ = num;
}

// --- Offer ---------------------------------------------------------------------------------------------

std::string MissionManager::OfferDescription(int32_t) const {
    // A null description becomes an empty text, because a std::string must not be built from a
    // null pointer.
    return kind().description ? kind().description : "";
}

// Fills in the offer for level `num` and makes it the selected level. Nothing is started yet:
// StartChoosenMission later works from the index stored here.
void MissionManager::PromoteMissionStart(int32_t num) {
    SetActive(rejectMissionButton, kind().showsReject);
    SetText(MissionDescriptionTxt, OfferDescription(num));
    if (AllMissionsManager* hub = MissionHub(*this)) {
        hub->missionTypeSelected = kind().typeKeyFromField ? missionsType : kind().typeKey;
        hub->missionGroupSelected = missionGroupID;
        hub->CloseOffersBesides(*this);
    }
    // A close still pending from the starter left just before would otherwise shut this new offer
    // when its delay ran out.
    isCanceling = false;
    selectMissionIndex = num;
    // Levels count from 0 but titles from 1, so index 4 is shown as 5. Widening to 64 bits keeps
    // the + 1 from overflowing at the largest index.
    SetText(MissionTitleTxt,
            kind().titleNumbered ? kind().title + std::to_string(int64_t{num} + 1) : kind().title);
    SetText(MissionRewardTxt, "Reward: $ " + GroupedNumber(RewardOf(num)));
    ChooseMissionScreen(MissionScreen::Offer);
}

// Only arms the timer; StepOfferClosing hides the screens once the kind's close delay has run
// down. Calling it again starts the delay afresh.
void MissionManager::CancelPromotMissionStart() {
    cancelDelay = kind().closeDelay;
    isCanceling = true;
}

// Keeps the offer open by dropping the pending close. `cancelDelay` can stay as it is, since the
// next CancelPromotMissionStart sets it anew.
void MissionManager::CancelCount() {
    isCanceling = false;
}

void MissionManager::ShowVehicleNotAllowed() {
    if (!kind().showsReject) SetActive(rejectMissionButton, false);
    isCanceling = false;
    // Other kinds still get the screen, but with whatever text and picture it already holds.
    if (kind().requiresVehicle) {
        SetText(notAllowedVehicleText, kind().vehicle.startMessage);
        if (vehicleRequiredImage) vehicleRequiredImage->sprite = vehicleRequiredSprite;
    }
    ChooseMissionScreen(MissionScreen::VehicleRequired);
}

// Lays the message over the current screen instead of replacing it, so the running screen stays
// visible. `counting` is not touched either: the level time goes on while the message is up.
void MissionManager::ShowVechileNotAllowedCheckPoint() {
    SetText(notAllowedVehicleText, kind().vehicle.continueMessage);
    if (vehicleRequiredImage) vehicleRequiredImage->sprite = vehicleRequiredSprite;
    if (InRange(missionScreens, MissionScreen::VehicleRequired))
        SetActive(missionScreens[MissionScreen::VehicleRequired], true);
}

void MissionManager::RemoveVehicleNotAllowedCheckPoint() {
    if (InRange(missionScreens, MissionScreen::VehicleRequired))
        SetActive(missionScreens[MissionScreen::VehicleRequired], false);
}

void MissionManager::CloseStarterScreens() {
    auto shown = [&](int32_t screen) {
        const GameObject* s = ValueAt(missionScreens, screen);
        return s != nullptr && s->activeInHierarchy();
    };
    const bool offer = shown(MissionScreen::Offer);
    if (!offer && !shown(MissionScreen::VehicleRequired)) return;
    if (offer) CancelRandomMission();  // a call on offer is turned down, as leaving a starter turns it down
    isCanceling = false;
    CloseMissionScreens();
}

void MissionManager::RequestRandomMission() {
    Log::Warningf("{} on \"{}\": this kind has no calls; RequestRandomMission does nothing", typeName(),
                  name());
}

void MissionManager::CancelRandomMission() {}

// --- Starting ------------------------------------------------------------------------------------------

void MissionManager::StartChoosenMission() {
    // A missing hub only skips the hub's own steps; the level still starts.
    AllMissionsManager* hub = MissionHub(*this);
    if (hub) hub->SetFreezeInOutVehicle(true);
    if (hub) hub->EnableOnlyActiveMissions(missionGroupID);
    if (countDownCheckpointImage) countDownCheckpointImage->sprite = missionCheckpointSprite;
    const int32_t reward = RewardOf(selectMissionIndex);
    SetText(rewardButtonText, "$ " + GroupedNumber(reward));
    // SaturatingAdd keeps a very large reward from overflowing when doubled. GetDoubleReward forms
    // the same sum, so the button shows what is paid: 500 gives 1000.
    SetText(doubleRewardButtonText, "$ " + GroupedNumber(SaturatingAdd(reward, reward)));
    currentLevelTime = LevelTimeOf(selectMissionIndex);
    // A start ends the offer; a close still pending from leaving the starter would otherwise shut the
    // countdown screen.
    isCanceling = false;
    // This also clears `endingShown_`, so after a restart the previous ending can no longer be
    // paid or extended.
    ChooseMissionScreen(MissionScreen::Countdown);
    DisableMissionStarters();
    if (hub) hub->DisablePlayerControls();
    // The level object is switched on before PrepareLevel places the player and shows the first
    // goal in it.
    SetActive(LevelObject(selectMissionIndex), true);
    PrepareLevel();
    if (kind().countdown) {
        countingDownDelay = kCountdownStart;
        isCountingDown = true;
    } else {
        // Without a countdown the level runs before this call returns, and the running screen at
        // once replaces the countdown screen chosen above.
        StartAfterDelay();
    }
}

void MissionManager::PrepareLevel() {
    if (MissionLevel* level = SelectedLevel()) {
        level->StartMissionPrepareration();
    } else {
        // Only logged: the countdown and the level timer run all the same.
        Log::Warningf("{} on \"{}\": level {} has no level component; it cannot be prepared", typeName(),
                      name(), selectMissionIndex);
    }
}

// Gives back the controls and the vehicle access that StartChoosenMission took away, and sets
// `counting`, from which point StepLevelTimer takes time off the level. StepCountdown calls it
// when the countdown ends.
void MissionManager::StartAfterDelay() {
    AllMissionsManager* hub = MissionHub(*this);
    if (hub) hub->SetFreezeInOutVehicle(false);
    counting = true;
    SetActive(waypointArrow, true);
    ChooseMissionScreen(MissionScreen::Running);
    if (hub) hub->EnablePlayerControls();
}

// --- Ending --------------------------------------------------------------------------------------------

void MissionManager::FinishLevel() {
    // The level time stops here, not one frame later when the time scale 0 takes effect: a level finished
    // in its last frame of time must not fail on top of its finished screen. A warning still running (the
    // last goal reached in another vehicle of the kind) stops too, or it would cover the finished screen.
    counting = false;
    outOfVehicleWarning = false;
    // `save.finish` points to the SaveManager method that records a level of this kind. Kinds with
    // `recordsOnFinish` call it here already, so the level stays recorded even if the player quits
    // without taking the reward.
    if (kind().recordsOnFinish)
        if (SaveManager* saves = MissionSaves(*this)) (saves->*kind().save.finish)(selectMissionIndex);
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(true);
    SetActive(waypointArrow, false);
    ChooseMissionScreen(MissionScreen::Finished);
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundMissionSuccess();
}

// Leaves `counting` alone: StepLevelTimer clears it before calling here.
void MissionManager::FailLevel() {
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(true);
    SetActive(waypointArrow, false);
    ChooseMissionScreen(MissionScreen::Failed);
    if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundMissionFailed();
}

void MissionManager::GetReward() {
    PayReward(RewardOf(selectMissionIndex));
}

void MissionManager::GetDoubleReward() {
    const int32_t reward = RewardOf(selectMissionIndex);
    PayReward(SaturatingAdd(reward, reward));
}

void MissionManager::PayReward(int32_t amount) {
    if (endingShown_ != MissionScreen::Finished) {
        Log::Infof("{} on \"{}\": no finished level waits for its reward; nothing is paid", typeName(),
                   name());
        return;
    }
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(false);
    if (SaveManager* saves = MissionSaves(*this)) {
        SaveManager::SingleWrite paidAndRecorded(*saves);
        saves->GetMoney(amount);
        (saves->*kind().save.finish)(selectMissionIndex);
    }
    if (missionFinished && InRange(*missionFinished, selectMissionIndex))
        (*missionFinished)[static_cast<size_t>(selectMissionIndex)] = 1;
    if (UpdateMoneyGarage* display = MissionMoneyDisplay(*this)) display->UpdateMoneyText();
    QuitMission();
}

void MissionManager::OnDestroy() {
    if (endingShown_ == MissionScreen::Finished) PayRewardLeftWaiting();
}

void MissionManager::PayRewardLeftWaiting() {
    endingShown_ = -1;
    SaveManager* saves = MissionSaves(*this);
    if (saves == nullptr) return;
    const int32_t reward = RewardOf(selectMissionIndex);
    Log::Infof("{} on \"{}\": level {} was left on its finished screen; its reward of {} is paid", typeName(),
               name(), selectMissionIndex, reward);
    SaveManager::SingleWrite paidAndRecorded(*saves);
    // The scene is going: there is no money display left to refresh.
    saves->GiveGiftReward(reward);
    (saves->*kind().save.finish)(selectMissionIndex);
}

void MissionManager::GetMoreTime() {
    if (endingShown_ != MissionScreen::Failed) {
        Log::Infof("{} on \"{}\": no failed level to give more time to", typeName(), name());
        return;
    }
    SetActive(waypointArrow, true);
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(false);
    counting = true;
    // Added to what is left. After a level ran out of time that is exactly 0, since StepLevelTimer
    // clamps it, so the player gets the full extra time and nothing is lost to an overshoot.
    currentLevelTime += kMoreTimeSeconds;
    // Leaving the failed screen resets `endingShown_`, so a second call adds no more time.
    ChooseMissionScreen(MissionScreen::Running);
}

int32_t MissionManager::CurrentReward() {
    return RewardOf(selectMissionIndex);
}

int32_t MissionManager::RewardOf(int32_t index) const {
    if (InRange(missionReward, index)) return missionReward[static_cast<size_t>(index)];
    Log::Warningf("{} on \"{}\": missionReward has no entry {}; the reward is 0", typeName(), name(), index);
    return 0;
}

void MissionManager::QuitMission() {
    // Can be called from the countdown, the running level or an ending, so it resets the shared
    // state without asking which stage it was in. Time is released first, because both endings
    // pause it.
    AllMissionsManager* hub = MissionHub(*this);
    if (hub) hub->PauseTime(false);
    if (hub) hub->EnableSpecialMissions();
    counting = false;
    outOfVehicleWarning = false;
    if (isCountingDown) {
        // Quitting during the countdown: the countdown must not start the abandoned level later, and the
        // player it froze gets the controls back.
        isCountingDown = false;
        if (hub) hub->SetFreezeInOutVehicle(false);
        if (hub) hub->EnablePlayerControls();
    }
    DisableMissions();
    // Kinds with `hidesStarters` keep their starters off after a mission.
    if (!kind().hidesStarters) EnableMissionStarters();
    CloseMissionScreens();
    SetActive(waypointArrow, false);
    if (hub) hub->inMission = false;
    if (hub) hub->EnableCarMission();
}

void MissionManager::ResetMission() {
    // The failed or finished screen holds time still, and the countdown uses scaled time, so it
    // would never advance without this.
    if (AllMissionsManager* hub = MissionHub(*this)) hub->PauseTime(false);
    // Otherwise StepLevelTimer would use up the new level time behind the countdown screen.
    counting = false;
    StartChoosenMission();
}

// --- Levels and starters -------------------------------------------------------------------------------

void MissionManager::DisableMissions() {
    for (GameObject* level : missionsList) SetActive(level, false);
}

void MissionManager::EnableMissionStarters() {
    for (size_t i = 0; i < missionStarters.size(); ++i) {
        // A level without an entry counts as unfinished. With the list {1, 0} and three starters,
        // starter 0 stays hidden while 1 and 2 appear.
        const bool finished = missionFinished && i < missionFinished->size() && (*missionFinished)[i] == 1;
        SetActive(missionStarters[i], !finished);
    }
}

void MissionManager::DisableMissionStarters() {
    for (GameObject* starter : missionStarters) SetActive(starter, false);
}

GameObject* MissionManager::LevelObject(int32_t index) const {
    if (InRange(missionsList, index)) return missionsList[static_cast<size_t>(index)];
    Log::Warningf("{} on \"{}\": missionsList has no level {}", typeName(), name(), index);
    return nullptr;
}

MissionLevel* MissionManager::SelectedLevel() const {
    return LevelComponent<MissionLevel>(selectMissionIndex);
}

float MissionManager::LevelTimeOf(int32_t index) const {
    if (InRange(missionsTime, index)) return missionsTime[static_cast<size_t>(index)];
    Log::Warningf("{} on \"{}\": missionsTime has no entry {}; the level gets no time", typeName(), name(),
                  index);
    // With 0 seconds the level fails in the first frame that StepLevelTimer counts.
    return 0.0f;
}

// --- The per-frame step --------------------------------------------------------------------------------

void MissionManager::RunFrame() {
    // The order matters. The countdown and the vehicle guard come before the level timer, so a
    // level that starts or resumes in this frame is already charged for it, while a warning raised
    // by the level timer only begins to run down in the next frame.
    StepStartButton();
    StepOfferClosing();
    StepCountdown();
    StepGoalDisplay();
    StepOutOfVehicleGuard();
    StepLevelTimer();
}

void MissionManager::StepStartButton() {
    // Uses the lookup without a caller: this runs every frame, and the other one would log a
    // warning each time in a scene without a hub. The button then keeps its state.
    const AllMissionsManager* hub = MissionHub();
    if (MissionStartbutton && hub) MissionStartbutton->interactable = !hub->IsPlayerBusy;
}

void MissionManager::StepOfferClosing() {
    if (!isCanceling) return;
    cancelDelay -= Time::deltaTime();
    // While a level is counting, the close stays pending so that it cannot hide the running
    // screen.
    if (cancelDelay <= 0.0f && !counting) {
        isCanceling = false;
        CloseMissionScreens();
    }
}

void MissionManager::StepCountdown() {
    if (!isCountingDown) {
        // Forgets the last figure, so the next countdown sounds its first one again.
        countdownFigure_ = nullptr;
        return;
    }
    // From 3 the value passes 2.5 ("3"), 1.5 ("2"), 0.5 ("1") and -0.5 ("GO"), and the level
    // starts below -1, about four seconds in all. A very long frame can jump over figures, which
    // are then neither shown nor sounded.
    countingDownDelay -= Time::deltaTime();
    const float d = countingDownDelay;
    // Exactly 2, 1, 0 or -1 falls in no band and keeps the previous figure.
    const char* figure = nullptr;
    if (d > 2.0f) {
        figure = "3";
    } else if (d > 1.0f && d < 2.0f) {
        figure = "2";
    } else if (d > 0.0f && d < 1.0f) {
        figure = "1";
    } else if (d > -1.0f && d < 0.0f) {
        figure = "GO";
    } else if (d < -1.0f) {
        // `figure` stays null here, so the method returns below without touching the text or
        // playing a sound.
        StartAfterDelay();
        isCountingDown = false;
    }
    if (figure == nullptr) return;
    SetText(countDownTimer, figure);
    // Compares addresses, not characters, which relies on each literal keeping the same address
    // from frame to frame. A figure built at run time would need a text comparison.
    if (figure == countdownFigure_) return;
    // Each figure sounds once as it appears: a beep for the numbers, a higher call for "GO".
    countdownFigure_ = figure;
    if (AudioManager* sounds = MissionSounds(*this)) {
        // The first character is enough, as the other figures are digits.
        if (figure[0] == 'G')
            sounds->PlaySoundCountdownGo();
        else
            sounds->PlaySoundCountdownBeep();
    }
}

void MissionManager::UpdateGoalDisplay() {
    MissionLevel* level = SelectedLevel();
    if (level == nullptr) return;
    // The current goal's index equals the number of goals already reached: five goals read "0 / 5"
    // at the start and "5 / 5" at the end.
    SetText(goalText, std::to_string(level->checkPointIndex) + " / " + std::to_string(level->goalCount()));
    TurnArrowToCurrentGoal();
}

void MissionManager::TurnArrowToCurrentGoal() {
    if (waypointArrow == nullptr || !waypointArrow->activeInHierarchy()) return;
    MissionLevel* level = SelectedLevel();
    GameObject* goal = level ? level->CurrentGoal() : nullptr;
    if (goal == nullptr) return;
    Transform& arrow = waypointArrow->transform();
    Vec3 target = goal->transform().position();
    target.y = arrow.position().y;  // the arrow only turns about the vertical axis
    // With the goal straight above or below the arrow, the levelled target equals the arrow's own
    // position and gives no direction, so the arrow keeps its heading.
    if (target != arrow.position()) arrow.LookAt(target);
}

void MissionManager::StepOutOfVehicleGuard() {
    // Vehicle kinds only, and only while a warning runs. The level timer stands still meanwhile,
    // because StepLevelTimer returns early on the same flag.
    if (!kind().requiresVehicle || !outOfVehicleWarning) return;
    AllMissionsManager* hub = MissionHub();
    outofVechilceD -= Time::deltaTime();
    SetText(warningDescription, kind().vehicle.outOfVehicleDescription);
    SetText(warningTimer,
            "Mission will fail in " + AllMissionsManager::FormatTimeShort(outofVechilceD) + " seconds!");
    // Back in the mission vehicle, the level goes on with the time it had when the warning began.
    if (hub && hub->isPlayerInMissionWithSameCar()) {
        outOfVehicleWarning = false;
        ChooseMissionScreen(MissionScreen::Running);
        counting = true;
    }
    if (outofVechilceD <= 0.0f) {
        outOfVehicleWarning = false;
        counting = false;
        // Running out of grace quits instead of failing: no failed screen appears, so GetMoreTime
        // cannot revive the level.
        QuitMission();
    }
}

void MissionManager::CheckOutOfVehicle() {
    AllMissionsManager* hub = MissionHub();
    // Without a hub the player's vehicle cannot be checked, so no warning is raised.
    if (hub == nullptr || hub->isPlayerInMissionWithSameCar()) return;
    outOfVehicleWarning = true;
    // Each warning gets the full grace period; seconds used up in an earlier one are not carried
    // over.
    outofVechilceD = outOfVehicleDelay;
    counting = false;
    ChooseMissionScreen(MissionScreen::OutOfVehicle);
}

void MissionManager::StepLevelTimer() {
    if (!counting || outOfVehicleWarning) return;
    currentLevelTime -= Time::deltaTime();
    if (kind().requiresVehicle) CheckOutOfVehicle();
    if (currentLevelTime <= 0.0f) {
        // Cleared before FailLevel so the level fails once, not again in each later frame. The
        // clamp to 0 keeps a negative time out of the timer text and out of GetMoreTime's sum.
        counting = false;
        currentLevelTime = 0.0f;
        FailLevel();
    }
    // Runs after the clamp, so the last frame still writes the zero time.
    StepTimerColourAndBeeps();
}

void MissionManager::StepTimerColourAndBeeps() {
    // Kinds without beeps keep the text's colour as set in the scene and only get the time
    // written.
    if (kind().beeps) {
        const float s = std::trunc(currentLevelTime);
        if (s < static_cast<float>(kFirstBeepSecond)) {
            // One beep per whole second. With `finalNumber` at 10, a time of 9.98 beeps and lowers
            // it to 9, so the next beep comes just below 9. The last comes just below 1 and leaves
            // 0, and the clamped time 0 is not below that, so the end itself is silent.
            if (currentLevelTime < static_cast<float>(finalNumber)) {
                finalNumber -= 1;
                if (AudioManager* sounds = MissionSounds(*this)) sounds->PlaySoundTimerBeep();
            }
            if (timerText) timerText->color = Color::Yellow();
        } else {
            // Time back at the threshold or above, after a restart or added time, arms the whole
            // row of beeps again.
            finalNumber = kFirstBeepSecond;
            if (timerText) timerText->color = Color::White();
        }
    }
    SetText(timerText, AllMissionsManager::FormatTime(currentLevelTime));
}

// --- Registration --------------------------------------------------------------------------------------

CITYDRIVE_COMPONENT(MissionManager) {
    using M = MissionManager;
    // Fields used only by vehicle kinds are left out here; DescribeVehicleFields registers them
    // for the kinds that need them. Run-time state such as the flags and timers is not registered.
    type.Field("missionStarters", &M::missionStarters)
        .Field("missionsList", &M::missionsList)
        .Field("missionsTime", &M::missionsTime)
        .Field("missionReward", &M::missionReward)
        .Field("missionsType", &M::missionsType)
        .Field("missionGroupID", &M::missionGroupID)
        .Field("missionScreens", &M::missionScreens)
        .Field("waypointArrow", &M::waypointArrow)
        .Field("rejectMissionButton", &M::rejectMissionButton)
        .Field("MissionTitleTxt", &M::MissionTitleTxt)
        .Field("MissionRewardTxt", &M::MissionRewardTxt)
        .Field("MissionDescriptionTxt", &M::MissionDescriptionTxt)
        .Field("MissionStartbutton", &M::MissionStartbutton)
        .Field("countDownTimer", &M::countDownTimer)
        .Field("timerText", &M::timerText)
        .Field("goalText", &M::goalText)
        .Field("countDownCheckpointImage", &M::countDownCheckpointImage)
        .Field("missionCheckpointSprite", &M::missionCheckpointSprite)
        .Field("rewardButtonText", &M::rewardButtonText)
        .Field("doubleRewardButtonText", &M::doubleRewardButtonText)
        .Operation("CloseMissionScreens", &M::CloseMissionScreens)
        .Operation("ChooseMissionScreen", &M::ChooseMissionScreen)
        .Operation("PromoteMissionStart", &M::PromoteMissionStart)
        .Operation("CancelPromotMissionStart", &M::CancelPromotMissionStart)
        .Operation("CancelCount", &M::CancelCount)
        .Operation("ShowVehicleNotAllowed", &M::ShowVehicleNotAllowed)
        .Operation("StartChoosenMission", &M::StartChoosenMission)
        .Operation("StartAfterDelay", &M::StartAfterDelay)
        .Operation("FinishLevel", &M::FinishLevel)
        .Operation("FailLevel", &M::FailLevel)
        .Operation("GetReward", &M::GetReward)
        .Operation("GetDoubleReward", &M::GetDoubleReward)
        .Operation("GetMoreTime", &M::GetMoreTime)
        .Operation("CurrentReward", &M::CurrentReward)
        .Operation("QuitMission", &M::QuitMission)
        .Operation("ResetMission", &M::ResetMission)
        .Operation("DisableMissions", &M::DisableMissions)
        .Operation("EnableMissionStarters", &M::EnableMissionStarters)
        .Operation("DisableMissionStarters", &M::DisableMissionStarters);
}

}  // namespace citydrive
