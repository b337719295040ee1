#pragma once
// The common part of every kind's level component: its goals in order, where the level starts and which
// goal is current. A level is prepared by its manager (StartMissionPrepareration), shows its goals, and
// reports the last goal reached to its manager's FinishLevel.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/type_registry.h"

namespace citydrive {

class MissionManager;

class MissionLevel : public Component {
  public:
    std::vector<GameObject*> checkpoints;  ///< the goals in the order they must be reached
    GameObject* startingPoint = nullptr;   ///< position and rotation the level starts from
    int32_t checkPointIndex = 0;           ///< index of the current goal; the goal count once all are reached

    /// Goal 0 current and the player placed at `startingPoint`.
    virtual void StartMissionPrepareration();
    /// Makes goal `num` the current one: it is activated and every other goal deactivated.
    virtual void ShowCheckpoint(int32_t num);
    /// The current goal was reached: the next one becomes current, or after the last the manager's
    /// FinishLevel runs and every goal is hidden.
    virtual void ReachCheckpoint();
    /// Deactivates every goal object.
    void DisableAllcheckPoints();
    /// Places the player (or the mission vehicle the player left) at `to`'s position and rotation.
    void PositionPlayer(GameObject* to);

    int32_t goalCount() const { return static_cast<int32_t>(checkpoints.size()); }
    /// The current goal object, or null once every goal is reached.
    GameObject* CurrentGoal() const;

  protected:
    MissionLevel() = default;
    /// The manager of this level's kind (its published instance), or null.
    virtual MissionManager* Manager() const = 0;
};

}  // namespace citydrive
