#pragma once
// The school bus: drive children to school, or back from it, stopping at each stop. A level starts at once,
// with no countdown. Halting the bus inside the current goal starts a stop: the bus stands frozen behind the
// stop camera while one clock (`pedestrainGetOffTime`, T) runs down from k + 1 to -0.5 seconds, k being the
// children to move (`pedIndex`):
//
//   T > k and T > 1   the passenger door opens (towards -45 degrees, at most 300 degrees/s)
//   T < k             one child moves and k drops by one, so children move at about 1, 2, ..., k seconds:
//                     boarding, the child is hidden and shown seated; getting off, one seated passenger
//                     goes and the child steps out at the door facing away and walks off
//   0 < T < 0.5       the door closes (at most 250 degrees/s)
//   T <= -0.5         the stop is over: cameras and controls come back, then the next goal or the finished
//                     screen
//
// To school, each stop's child boards and at the school every child gets off; from school, every child
// boards at the school (lined up 1.5 units apart at the door) and one gets off at each later stop. The level
// time and the out-of-vehicle guard stand still during a stop, and the player is busy (no quit, no reset,
// no getting out).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "missions/mission_manager.h"

namespace citydrive {

class BusMission;

class BusMissionManager : public MissionManager {
  public:
    /// The scene's school bus manager; set when it starts.
    static inline BusMissionManager* instance = nullptr;

    // Scene data.
    SpriteRef missionCheckpointSprite2;   ///< goal icon while the school is the next goal (to school)
    Button* quitMissonBtn = nullptr;      ///< running screen's quit button; interactable while not busy
    GameObject* starterCamera = nullptr;  ///< stop camera, placed at the stop's camera point during a stop
    GameObject* mainCamera = nullptr;     ///< the game's camera, off during a stop

    // Run-time state.
    bool isBusyWithPedestrians = false;            ///< a boarding sequence runs
    bool isBusyWithpedestriansGettingOff = false;  ///< a getting-off sequence runs
    float pedestrainGetOffTime = 3.0f;        ///< the stop clock, seconds, down to -0.5; 3 at construction
    int32_t pedIndex = 0;                     ///< children still to move in the running stop
    GameObject* currentPedestrian = nullptr;  ///< the child of the stop reached last
    std::string currentTarget;                ///< "one" (the stop's child) or "group" (the level's children)
    std::vector<GameObject*> pedestrians;     ///< the running level's children (its `pedestrains`)

    BusMissionManager();

    void Start() override;

    void StartChoosenMission() override;
    void StartAfterDelay() override;
    void QuitMission() override;
    void ResetMission() override;

    /// Shows every child of the running level waving at its place.
    void ResetPedestrains();
    /// Dresses every child of the running level in a random skin.
    void RefreshPassangerSkin();
    /// A goal was reached: the stop starts (camera, freeze, and the boarding or getting-off sequence).
    void ReachInterestPoint();
    /// "one": the stop's child appears at the door; "all": every child of the level lines up at the door;
    /// either way the boarding sequence starts.
    void PreparePassangersForPickUp(std::string amount);
    /// The stop is over: cameras and controls come back and the level goes on.
    void ContinueAfterinterestPoint();

    /// A boarding or getting-off sequence runs.
    bool AtStop() const { return isBusyWithPedestrians || isBusyWithpedestriansGettingOff; }
    /// The school bus level at `index`, or null.
    BusMission* BusLevelAt(int32_t index) const;

  protected:
    std::string OfferDescription(int32_t num) const override;
    void RunFrame() override;
    void UpdateGoalDisplay() override;

  private:
    void StepSequence();
    /// Moves the next child of the running sequence in (`boarding`) or out.
    void MoveOneChild(bool boarding);
    /// Puts `child` at the stopped vehicle's passenger point with that point's rotation, out of any parent.
    void PlaceAtPassengerPoint(GameObject& child);
    /// One frame of the stopped vehicle's passenger door swinging open or shut.
    void TurnDoor(bool open);
    /// Ends a stop still running when the level is quit or reset, without going on to the next goal.
    void AbandonStop();
    /// Back from the stop's camera to the game, the player released.
    void LeaveStop();

    GameObject* stopVehicle_ = nullptr;  // the player's vehicle when the running stop began
};

}  // namespace citydrive
