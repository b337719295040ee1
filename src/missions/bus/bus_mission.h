#pragma once
#include <vector>

#include "missions/mission_level.h"

namespace citydrive {

/// One school bus level: a row of stops and the school, one goal shown at a time. To school, each stop has
/// one child waiting and the school is the last goal; from school (`isInversed`), the school is goal 0 where
/// every child boards, and one child gets off at each later stop. Reaching a goal hands over to the
/// manager's stop sequence; only when it is over does the next goal show (ConfirmCheckPoint).
class BusMission : public MissionLevel {
  public:
    std::vector<GameObject*> pedestrains;  ///< the level's children, each with a PedestrianController
    bool isInversed = false;               ///< a from-school level, default false

    /// One more goal reached; the manager's stop sequence starts. The next goal waits for its end.
    void ReachCheckpoint() override;
    /// After a stop sequence: the next goal, or after the last one the finished screen.
    void ConfirmCheckPoint();

  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
