#pragma once
#include "missions/mission_level.h"

namespace citydrive {

/// One van delivery level: goal 0 at the warehouse where the parcels are picked up, then the delivery
/// destinations, one goal shown at a time. The van reaches a goal by halting inside it.
class VanMission : public MissionLevel {
  public:
    /// Does nothing: the manager's operation of the same name opens the warehouse door.
    void OpenWarehouseDoor() {}

  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
