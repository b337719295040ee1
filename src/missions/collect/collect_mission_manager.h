#pragma once
#include "missions/mission_manager.h"

namespace citydrive {

/// The coin collection: touch a level's coins one after the other before its time runs out, on foot or in
/// any vehicle. Only the next coin exists in the world. It is the mission contract with one difference,
/// which its kind entry states: reaching the last coin does not record the level; only taking a reward
/// does, so a level left unpaid on the finished screen is offered again.
class CollectMissionManager : public MissionManager {
  public:
    /// The scene's coin collection manager; set when it starts.
    static inline CollectMissionManager* Instance = nullptr;

    CollectMissionManager();
    void Start() override;
};

}  // namespace citydrive
