#pragma once
#include "missions/mission_manager.h"

namespace citydrive {

/// The checkpoint race: drive (or run) through a level's checkpoints in order before its time runs out.
/// It is the mission contract with nothing added; its kind entry gives the texts, the 0.5 s close delay and
/// the flags (countdown, records on finish, no vehicle rule).
class checkpointMissionManager : public MissionManager {
  public:
    /// The scene's checkpoint race manager; set when it starts.
    static inline checkpointMissionManager* instance = nullptr;

    checkpointMissionManager();
    void Start() override;
};

}  // namespace citydrive
