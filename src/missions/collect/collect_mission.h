#pragma once
#include "missions/mission_level.h"

namespace citydrive {

/// One coin collection level: its coins (`checkpoints`) in the order they must be taken; only the current
/// one is active. A reset starts again at the first coin, and each coin can be taken anew because its
/// trigger forgets its contact when it is activated again.
class CollectMission : public MissionLevel {
  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
