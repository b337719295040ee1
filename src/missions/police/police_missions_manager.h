#pragma once
// Police missions come as calls while the player drives a police car (see call_mission_steps.h). A level is
// a chase ("chase": goal 0 is a TargetCar), a robbery ("robbery": a scene with a waving witness at every
// goal but the last, the police station, which ends the level at once) or an assistance call (any other
// type: a scene at every goal, the last scene ends the level). A scene holds the level time, the player's
// controls and the start and reset buttons for 3 seconds behind the scene camera.
//
// Unlike the shared contract a police level starts where the player is, with no freeze and no "3, 2, 1";
// the countdown step still runs once from 0 and restarts the running screen a second later. Police levels
// have no timer beeps, and a chase never starts the out-of-vehicle warning (the player may leave the police
// car to take the target over).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "missions/mission_manager.h"

namespace citydrive {

class PoliceMission;

class PoliceMissionsManager : public MissionManager {
  public:
    /// Seconds a scene at a goal lasts.
    static constexpr float kSceneSeconds = 3.0f;

    /// The scene's police manager; set when it starts.
    static inline PoliceMissionsManager* instance = nullptr;

    // Scene data.
    std::vector<GameObject*> missionPropsContainers;  ///< props of each level, shown while it runs
    SpriteRef missionCheckpointSpriteRobbery;         ///< goal icon of a robbery before its last goal
    SpriteRef missionCheckpointSpritePoliceStation;   ///< goal icon of a robbery's last goal
    GameObject* inTaxiMissionButton = nullptr;        ///< the request button, shown while a call may come
    GameObject* bustedBarUi = nullptr;                ///< the chase progress panel, shown in chase levels
    GameObject* starterCamera = nullptr;              ///< the scene camera, placed at a goal's camera point
    GameObject* mainCamera = nullptr;                 ///< the game camera, off during a scene
    float minOrderWaitInSeconds = 0.0f;               ///< shortest wait before a call, seconds
    float maxOrderWaitInSeconds = 0.0f;               ///< longest wait before a call, seconds

    // Run-time state.
    bool taxiWaitingOrder = false;            ///< a wait for the next call runs
    float orderWaitingTime = 0.0f;            ///< seconds left until the next call
    bool isShowingMissionUi = false;          ///< a call is on offer
    bool isCanceledByPlayer = false;          ///< a call was turned down; no call comes by itself meanwhile
    bool isBusyWithScene = false;             ///< a scene at a goal runs
    float busyCounterDelay = kSceneSeconds;   ///< seconds left of the scene; 3 at construction
    GameObject* currentPedestrian = nullptr;  ///< the witness of the last robbery scene

    PoliceMissionsManager();

    void Start() override;

    void StartChoosenMission() override;
    void StartAfterDelay() override;
    /// The level's own end: the finished screen.
    void FinishLevel() override { FinishLevel(false, false); }
    /// Records the level and stops time; `isWithoutScreen` quits at once, otherwise the finished screen
    /// shows, with the level's goals hidden unless `keepCar` (the target car stays with the player).
    void FinishLevel(bool isWithoutScreen, bool keepCar);
    void QuitMission() override;
    void RequestRandomMission() override;
    void CancelRandomMission() override;

    void EnableProps();
    void DisableProps();
    /// A goal was reached: the 3-second scene starts.
    void ReachInterestPoint();
    /// The scene is over: time, cameras and controls come back and the level goes on.
    void ContinueAfterinterestPoint();
    /// Stops this manager's level time (not the engine's time scale).
    void PauseTime();
    /// Restarts this manager's level time.
    void ResumeTime();
    void HideWapointArrow();
    bool isAnyScreenOpen();

    /// The police level at `selectMissionIndex`, or null.
    PoliceMission* SelectedPoliceLevel() const;

  protected:
    std::string OfferDescription(int32_t num) const override;
    void RunFrame() override;
    void UpdateGoalDisplay() override;

  private:
    /// Ends a scene still running when the level is quit, without going on to the next goal.
    void AbandonScene();
    void StepScene();
    /// The siren wails on the police car the player drives while one of its levels runs (chase, robbery or
    /// call), and stops when the level ends.
    void StepSiren();
    /// Level timer and its text; a new out-of-vehicle warning only outside chases.
    void StepPoliceLevelTimer();
    bool SelectedIsChase() const;
    GameObject* sirenVehicle_ = nullptr;  ///< the police car whose siren this manager switched on
};

}  // namespace citydrive
