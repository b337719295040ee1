#pragma once
#include <vector>

#include "engine/math.h"
#include "missions/mission_level.h"

namespace citydrive {

class Renderer;

/// One checkpoint race level. Every checkpoint of the running level is visible; only the current one has
/// its trigger volume and navigation marker on, so checkpoints count only in order and only once.
class CheckPointMission : public MissionLevel {
  public:
    std::vector<Renderer*> checkpointsSprites;      ///< marker sprite of each checkpoint, same order
    Color disabledCheckpointColor{1, 1, 1, 0.35f};  ///< tint of checkpoints that are not current
    Color activeCheckpointColor{1, 0.8f, 0, 1};     ///< tint of the current checkpoint

    void ShowCheckpoint(int32_t num) override;

  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
