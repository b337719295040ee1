#pragma once
// Taxi fares come as calls while the player drives a taxi (see call_mission_steps.h). At every goal the taxi
// stands frozen behind the goal's camera while a sequence runs on one clock from 2 down to -0.5 seconds:
//
//   2 .. 1     the passenger door opens (towards -45 degrees, at most 300 degrees/s); a boarding fare
//              walks from the passenger point
//   below 1    once: the fare gets in (hidden, shown seated by the hub) or the seated passenger gets out
//              (hidden by the hub, the figure steps out facing away and walks off for 3 seconds)
//   0.5 .. 0   the door closes (at most 250 degrees/s)
//   -0.5       the sequence ends: cameras and controls come back and the level goes on
//
// The level time stands still meanwhile. A fare starts where the taxi is, with no countdown and no freeze;
// each run of a level dresses its fare in the next skin of the fare's list.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "missions/mission_manager.h"

namespace citydrive {

class TaxiMission;

class TaxiMissionManager : public MissionManager {
  public:
    /// The clock value a sequence starts from, seconds.
    static constexpr float kSequenceStart = 2.0f;

    /// The scene's taxi manager; set when it starts.
    static inline TaxiMissionManager* instance = nullptr;

    // Scene data.
    SpriteRef missionCheckpointSprite2;         ///< goal icon while the current goal is the destination
    GameObject* inTaxiMissionButton = nullptr;  ///< the request button, shown while a call may come
    GameObject* starterCamera = nullptr;        ///< the camera placed at a goal's camera point meanwhile
    GameObject* mainCamera = nullptr;           ///< the game camera, off during a sequence
    float minOrderWaitInSeconds = 0.0f;         ///< shortest wait before a call, seconds
    float maxOrderWaitInSeconds = 0.0f;         ///< longest wait before a call, seconds

    // Run-time state.
    bool isBusyWithPedestrians = false;            ///< the boarding sequence runs
    bool isBusyWithpedestriansGettingOff = false;  ///< the getting-off sequence runs
    float pedestrainGetOffTime = 3.0f;  ///< the sequence clock, seconds; 3 at construction, 2 at each start
    int32_t pedIndex = 0;               ///< fares still to get in or out in the running sequence
    GameObject* currentPedestrian = nullptr;  ///< the figure being moved
    std::string currentTarget;                ///< "one" while a sequence runs; read by nothing
    std::vector<GameObject*> pedestrians;     ///< the running level's pedestrians
    bool taxiWaitingOrder = false;            ///< a wait for the next call runs
    float orderWaitingTime = 0.0f;            ///< seconds left until the next call
    bool isShowingMissionUi = false;          ///< a call is on offer
    bool isCanceledByPlayer = false;          ///< a call was turned down; no call comes by itself meanwhile

    TaxiMissionManager();

    void Start() override;

    void StartChoosenMission() override;
    void StartAfterDelay() override;
    void QuitMission() override;
    void ResetMission() override;
    void RequestRandomMission() override;
    void CancelRandomMission() override;

    /// Shows every pedestrian of the running level, standing idle.
    void ResetPedestrains();
    /// Dresses the level's fare in the next skin of its list.
    void RefreshPassangerSkin();
    /// The fare appears at the taxi's passenger point and the boarding sequence starts (`amount` unused).
    void PreparePassangersForPickUp(std::string amount);
    /// A goal was reached: the boarding (pickup) or getting-off (destination) sequence starts.
    void ReachInterestPoint();
    /// The sequence is over: cameras and controls come back and the level goes on.
    void ContinueAfterinterestPoint();
    bool isAnyScreenOpen();

    /// The taxi level at `selectMissionIndex`, or null.
    TaxiMission* SelectedTaxiLevel() const;

  protected:
    std::string OfferDescription(int32_t num) const override;
    void RunFrame() override;
    void UpdateGoalDisplay() override;

  private:
    /// Ends a sequence still running when the level is quit or reset, without going on to the next goal.
    void AbandonSequence();
    void StepSequence();
    bool InSequence() const { return isBusyWithPedestrians || isBusyWithpedestriansGettingOff; }
    /// One frame of the player's passenger door swinging open or shut.
    void TurnDoor(bool open);
    /// Puts `figure` at the player's passenger point with that point's rotation, out of any parent.
    void PlaceAtPassengerPoint(GameObject& figure);
};

}  // namespace citydrive
