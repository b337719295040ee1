#pragma once
// The contract every mission manager follows, implemented once. A manager owns the levels of one kind, their
// starters and a row of screens (indices in MissionScreen), and runs at most one level at a time:
//
//   Idle → Offered (PromoteMissionStart) → Counting down (StartChoosenMission) → Running (StartAfterDelay)
//        → Finished (FinishLevel, time scale 0) / Failed (FailLevel, time scale 0) / Out of vehicle (guard)
//        → Idle (GetReward, GetDoubleReward, QuitMission); Failed → Running (GetMoreTime) or Counting down
//        (ResetMission); leaving a starter closes the offer after the kind's close delay.
//
// What differs between kinds is first data (MissionKind: keys, texts, delays, flags) and then hooks: the
// public operations are virtual so a kind can add its steps around the shared ones, and the per-frame step
// is a list of named steps (RunFrame) that a kind may reorder. Every countdown uses the scaled frame time, so
// time scale 0 stops them all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/element_at.h"
#include "engine/type_registry.h"
#include "missions/mission_kind.h"
#include "state/save_state.h"

namespace citydrive {

class Button;
class Image;
class MissionLevel;
class Text;

class MissionManager : public Component {
  public:
    // Scene data.
    std::vector<GameObject*> missionStarters;  ///< one starter object per level, index = level number
    std::vector<GameObject*> missionsList;     ///< one level object per level (holds the level component)
    std::vector<float> missionsTime;           ///< seconds allowed per level
    std::vector<int32_t> missionReward;        ///< money paid per level
    std::string missionsType;                  ///< the kind's type key, for kinds that hand it to the hub
    int32_t missionGroupID = 0;  ///< index of this kind in the hub's MissionsContainers, default 0
    std::vector<GameObject*> missionScreens;    ///< screens by MissionScreen index
    GameObject* waypointArrow = nullptr;        ///< on-screen arrow toward the current goal
    GameObject* rejectMissionButton = nullptr;  ///< offer screen button; shown only by kinds offered as calls
    Text* MissionTitleTxt = nullptr;            ///< offer title
    Text* MissionRewardTxt = nullptr;           ///< offer reward line
    Text* MissionDescriptionTxt = nullptr;      ///< offer description
    Button* MissionStartbutton = nullptr;  ///< offer start button; interactable while the player is not busy
    Text* countDownTimer = nullptr;        ///< countdown figure
    Text* timerText = nullptr;             ///< remaining level time on the running screen
    Text* goalText = nullptr;              ///< goal progress on the running screen
    Image* countDownCheckpointImage = nullptr;  ///< goal icon on the running screen
    SpriteRef missionCheckpointSprite;          ///< the kind's goal icon
    Text* rewardButtonText = nullptr;           ///< amount on the finished screen's reward button
    Text* doubleRewardButtonText = nullptr;     ///< amount on the finished screen's double-reward button

    // Scene data of the kinds that require a vehicle.
    Text* notAllowedVehicleText = nullptr;  ///< message of the vehicle-required screen
    Image* vehicleRequiredImage = nullptr;  ///< picture of the vehicle-required screen
    SpriteRef vehicleRequiredSprite;        ///< the vehicle the kind needs
    Text* warningDescription = nullptr;     ///< out-of-vehicle screen description
    Text* warningTimer = nullptr;           ///< out-of-vehicle screen countdown
    float outOfVehicleDelay =
        kOutOfVehicleGrace;  ///< seconds of grace out of the mission vehicle, default 10

    // Run-time state.
    SharedIntList missionFinished;   ///< per level, 1 = finished; built by the hub (may be the record's list)
    int32_t selectMissionIndex = 0;  ///< level offered or running, default 0
    float cancelDelay = 2.0f;        ///< seconds left before a closing offer closes
    bool isCanceling = false;        ///< the offer is closing
    bool isCountingDown = false;     ///< the start countdown runs
    float countingDownDelay = kCountdownStart;  ///< countdown value, from 3 down past -1
    float currentLevelTime = 0.0f;              ///< seconds of level time left
    bool counting = false;                      ///< the level timer runs
    int32_t finalNumber = kFirstBeepSecond;     ///< whole second below which the next timer beep sounds
    bool outOfVehicleWarning = false;           ///< the out-of-vehicle warning runs (vehicle kinds)
    float outofVechilceD = 0.0f;  ///< grace seconds left out of the mission vehicle (vehicle kinds)

    const MissionKind& kind() const { return *kind_; }

    void Start() override;
    void Update() override { RunFrame(); }
    /// The scene goes (a restart, another scene, the game's end) with a finished level still waiting for its
    /// reward: the level's plain reward is paid now, once (see PayRewardLeftWaiting).
    void OnDestroy() override;

    // The contract, in order of use.
    void CloseMissionScreens();
    void ChooseMissionScreen(int32_t num);
    virtual void PromoteMissionStart(int32_t num);
    virtual void CancelPromotMissionStart();
    virtual void CancelCount();
    virtual void ShowVehicleNotAllowed();
    virtual void StartChoosenMission();
    virtual void StartAfterDelay();
    virtual void FinishLevel();
    virtual void FailLevel();
    virtual void GetReward();
    virtual void GetDoubleReward();
    virtual void GetMoreTime();
    virtual int32_t CurrentReward();
    virtual void QuitMission();
    virtual void ResetMission();
    void DisableMissions();
    virtual void EnableMissionStarters();
    void DisableMissionStarters();
    // Vehicle kinds: the continue message at a goal reached with the wrong vehicle.
    void ShowVechileNotAllowedCheckPoint();
    void RemoveVehicleNotAllowedCheckPoint();
    /// This kind's starters are switched off with their container while another kind's level starts, the
    /// player perhaps still standing in one: they will never see the player leave, so what a starter (or a
    /// call) opened, the offer or the vehicle-required screen, closes now instead of staying for good.
    void CloseStarterScreens();
    // Kinds offered as calls (police, taxi) answer these; the others have no calls and ignore them.
    virtual void RequestRandomMission();
    virtual void CancelRandomMission();

    /// The level component of the level at `selectMissionIndex`, or null.
    MissionLevel* SelectedLevel() const;
    /// The level object at `index`, or null (with a warning) outside `missionsList`.
    GameObject* LevelObject(int32_t index) const;
    /// The component `T` of the level at `index`; null outside `missionsList`, without a warning (offers and
    /// texts ask about any index).
    template <class T>
    T* LevelComponent(int32_t index) const {
        GameObject* level = ValueAt(missionsList, index);
        return level ? level->GetComponent<T>() : nullptr;
    }

  protected:
    explicit MissionManager(const MissionKind& kind);

    /// `missionsTime` of the level at `index`; 0 (with a warning) when the list has no such entry.
    float LevelTimeOf(int32_t index) const;

    // The per-frame step, as named steps in the contract's order.
    virtual void RunFrame();
    void StepStartButton();
    void StepOfferClosing();
    void StepCountdown();
    void StepGoalDisplay() { UpdateGoalDisplay(); }
    void StepOutOfVehicleGuard();
    /// Level timer, the start of the out-of-vehicle warning, and the timer colour and beeps.
    void StepLevelTimer();

    // Hooks a kind fills in.
    /// Offer description of level `num`; the kind's fixed text by default.
    virtual std::string OfferDescription(int32_t num) const;
    /// Puts the level at `selectMissionIndex` at its start (goal 0, player placed); by default the level
    /// component's StartMissionPrepareration.
    virtual void PrepareLevel();
    /// Goal text and arrow; by default "index / count" and the arrow toward the current goal.
    virtual void UpdateGoalDisplay();
    /// While `waypointArrow` is active in the scene, turns it (about the vertical axis) to face the current
    /// goal of the selected level; nothing once every goal is reached.
    void TurnArrowToCurrentGoal();

    /// Pays `amount` for the selected level, records it and ends the mission (both reward paths).
    void PayReward(int32_t amount);
    /// The finished screen goes away without its reward buttons (the scene itself goes): the level is
    /// recorded finished, and its starter hidden for good, so the plain reward is paid and recorded with it.
    void PayRewardLeftWaiting();
    /// Writes the level timer text in white (10 s or more) or yellow and sounds the beeps.
    void StepTimerColourAndBeeps();
    /// Starts the out-of-vehicle warning when the player is not in the mission vehicle.
    void CheckOutOfVehicle();
    /// Reward of level `index`, 0 (with a warning) outside `missionReward`.
    int32_t RewardOf(int32_t index) const;
    /// Logs (once per manager) scene data that does not fit the contract: lists of different lengths,
    /// missing screens.
    void CheckSceneData() const;

  private:
    const MissionKind* kind_;
    const char* countdownFigure_ = nullptr;  ///< the countdown figure last sounded, null outside a countdown
    /// The finished or failed screen this manager shows (MissionScreen index), -1 while neither is up. A
    /// reward is paid, and more time given, only for the ending on screen: a button left reachable behind
    /// another panel, or a video watched after the level ended, pays nothing twice.
    int32_t endingShown_ = -1;
};

/// Registers the scene data of the kinds that require a vehicle (call from such a kind's description).
template <class T>
void DescribeVehicleFields(TypeBuilder<T>& type) {
    type.Field("notAllowedVehicleText", &MissionManager::notAllowedVehicleText)
        .Field("vehicleRequiredImage", &MissionManager::vehicleRequiredImage)
        .Field("vehicleRequiredSprite", &MissionManager::vehicleRequiredSprite)
        .Field("warningDescription", &MissionManager::warningDescription)
        .Field("warningTimer", &MissionManager::warningTimer)
        .Field("outOfVehicleDelay", &MissionManager::outOfVehicleDelay)
        .Operation("ShowVechileNotAllowedCheckPoint", &MissionManager::ShowVechileNotAllowedCheckPoint)
        .Operation("RemoveVehicleNotAllowedCheckPoint", &MissionManager::RemoveVehicleNotAllowedCheckPoint);
}

}  // namespace citydrive
