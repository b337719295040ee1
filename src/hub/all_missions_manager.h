#pragma once
// The mission hub: the one coordinator of the game scene's missions. It owns the type-key vocabulary,
// routes the mission screens' buttons to the manager of the selected type, registers every kind's levels
// in the save record at start-up, switches the kinds' containers and the special-mission (police and taxi
// call) interfaces, and keeps the player's status: on foot or in which vehicle, which object is the player,
// which vehicle a mission was offered in, and whether entering and leaving vehicles is allowed (it is the
// vehicle kit's gate).
//
// Dispatch looks the selected key up in one table of the six kinds (type key, manager, call interface);
// "none", "normalCar", "moto" and any other text reach no manager and do nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "hub/rewarded_video_guard.h"
#include "kit/vehicle_gate.h"

namespace citydrive {

class CarsMissionManager;
class MissionManager;
class MotoMissionManager;
struct MissionKind;
template <class T>
class TypeBuilder;

class AllMissionsManager;

/// The scene's hub (published when it starts), or null when the scene has none. Missions that need it use
/// MissionHub(caller) (missions/mission_links.h), which also says who went without it.
AllMissionsManager* MissionHub();

class AllMissionsManager : public Component, public VehicleGate {
  public:
    // Scene data.
    bool isTesting = false;  ///< register every kind's levels afresh at start-up (all open), default false
    std::vector<GameObject*> MissionsContainers;        ///< one container per kind, by `missionGroupID`
    std::vector<GameObject*> SpecialMissionsContainer;  ///< 0: taxi call interface, 1: police call interface
    MissionManager* policeMissionsManager = nullptr;    ///< manager of "police"
    MissionManager* checkpointsMissionManager = nullptr;  ///< manager of "checkpoint"
    MissionManager* collectMissionManager = nullptr;      ///< manager of "collect"
    MissionManager* vanMissionsManager = nullptr;         ///< manager of "van"
    MissionManager* busMissionManager = nullptr;          ///< manager of "bus"
    MissionManager* taxiMissionManager = nullptr;         ///< manager of "taxi"
    CarsMissionManager* carsMissionManager = nullptr;     ///< the empty manager of "normalCar"
    MotoMissionManager* motoMissionManager = nullptr;     ///< the empty manager of "moto"
    GameObject* PlayerControls = nullptr;                 ///< on-screen controls for walking
    GameObject* VehicleContols = nullptr;                 ///< on-screen controls for driving
    std::vector<TextureRef> PedestrianTextureList;        ///< skins the mission pedestrians pick from
    std::vector<TextureRef> PedestrianMalesTextureList;   ///< skins the male mission pedestrians pick from

    // Run-time state.
    std::string drivingCarType = "none";       ///< type key of the vehicle the player drives; "none" on foot
    bool inMission = false;                    ///< a mission level is under way
    GameObject* MissionUsedVehicle = nullptr;  ///< the player object when the last mission was offered
    std::string MissiondrivingCarType = "none";  ///< `drivingCarType` when the last mission was offered
    bool inCar = false;                          ///< the player was seen driving in the previous frame
    bool IsPlayerBusy = false;         ///< a mission plays a scripted moment: no start, retry, in or out
    bool InOutOfCarFrozen = false;     ///< entering and leaving vehicles is refused (start countdown)
    std::string missionTypeSelected;   ///< type key of the mission last offered at a starter
    int32_t missionGroupSelected = 0;  ///< that kind's `missionGroupID`
    std::string currentAdsChoosen;     ///< the rewarded-video offer being shown

    // Passengers on board.
    bool carryingPassangers = false;   ///< passengers are on board
    int32_t passangerAmount = 0;       ///< number of passengers on board
    TextureRef textureNumber;          ///< skin of the seated passengers (the last one added)
    std::string carHoldingPassangers;  ///< emptied with the passenger list

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Dispatch to the manager of `missionTypeSelected`.
    void StartMission();
    void QuitMissionButton();
    void ResetMissionButton();
    void GetReward();
    void GetDoubleReward();
    void GetMoreTime();
    int32_t GetCurrentMissionReward();

    // Containers.
    void DisableMissions();
    void EnableCarMission();
    /// Entry `to` of MissionsContainers active, the others inactive; the kinds switched off close what their
    /// starters opened (MissionManager::CloseStarterScreens), as their starters no longer see the player.
    void EnableOnlyActiveMissions(int32_t to);

    // Registration of every kind's levels in the save record.
    void InitiateMissions();
    void InitPoliceMissions();
    void InitCheckPointMissions();
    void InitCollectCoinsMissions();
    void InitVanMissions();
    void initTaxiMissions();
    void InitBusMissions();
    void InitCarsMissions() {}
    void InitMotoMissions() {}

    // Special missions (police and taxi calls).
    void EnableSpecialMissions();
    void CloseSpecialMissions();
    void StartSpecialMission();
    void RejectSpecialMission();
    void ResetSpecialMissionStarterUI();

    // Time.
    void PauseTime(bool to);
    bool gamePaused();
    static std::string FormatTime(float time);
    static std::string FormatTimeShort(float time);

    // Player status, mission vehicle and controls (all_missions_manager_player_status.cpp).
    void CheckPlayerStatus();
    void ChangePlayerStatus(std::string to);
    static GameObject* CurrentPlayer();
    void DisablePlayerControls();
    void EnablePlayerControls();
    void RegisterMissionStartVehicle(GameObject* currentVehicle);
    void ResetMissionVehicleState();
    /// Activates the mission vehicle; a walking character (a mission offered on foot) only while on foot.
    void ShowMissionCar();
    void HideMissionCar();
    bool IsPlayerInAnotherVehicle();
    /// Some kind's mission screen (an offer, a countdown, a running level, an ending) is up.
    bool AnyMissionScreenOpen() const;
    /// Closes the offer of every kind but `shown`'s (a call on screen is turned down as leaving a starter
    /// turns it down): one offer is on the screen at a time, and its start button starts that one.
    void CloseOffersBesides(const MissionManager& shown);
    bool isPlayerInMissionWithSameCar();
    void SetPlayerBusy(bool to);
    void SetFreezeInOutVehicle(bool to);

    // The vehicle kit's gate.
    bool CanEnterOrLeave() const override;
    bool CanUseKey() const override;
    void OnPlayerSeated(GameObject& vehicle) override;
    void OnPlayerIdle() override;

    // Passengers on board (all_missions_manager_passengers.cpp).
    void AddPassanger(int32_t amount, TextureRef textureIndex);
    void RefreshPassangerOnBoard();
    void RemovePassanger();
    void ResetPassangerList();
    /// Registers the passenger operations above (called from this type's registration).
    static void DescribePassangerOperations(TypeBuilder<AllMissionsManager>& type);

    // Rewarded-video offers (all_missions_manager_offers.cpp).
    void ShowAdConsensus(std::string forScreen);
    void AdConsensusWatchButton();
    void VideoCompleteCash(bool completed);
    void GetAdReward();
    /// Registers the offer operations above (called from this type's registration).
    static void DescribeOfferOperations(TypeBuilder<AllMissionsManager>& type);

    /// The manager of type key `key`, or null for a key that names none (see the note at the top).
    MissionManager* ManagerForKey(const std::string& key) const;

  private:
    friend AllMissionsManager* MissionHub();
    static inline AllMissionsManager* instance_ = nullptr;

    /// Registers one kind's levels with manager `manager` (the algorithm shared by the Init* operations).
    void InitKindMissions(MissionManager* manager, const MissionKind& kind);
    /// The walking hint or the driving controls, whichever matches `drivingCarType`, unless frozen.
    void ShowControlsForStatus();
    bool warnedNoTrafficController_ = false;
    bool playerControlsFrozen_ = false;  ///< between DisablePlayerControls and EnablePlayerControls
    RewardedVideoGuard adOffer_;         ///< one payment per offer shown
};

}  // namespace citydrive
