#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "missions/mission_level.h"

namespace citydrive {

/// One taxi fare: pickup goals where the fare (`pedestrains[0]`) walks to the taxi and gets in, then the
/// destination (the last goal) where a figure gets out and walks away. Goals show one at a time; every one
/// of them, the last included, plays the manager's boarding or getting-off sequence.
class TaxiMission : public MissionLevel {
  public:
    std::vector<GameObject*> pedestrains;  ///< the level's mission pedestrians; entry 0 is the fare
    GameObject* resetPoint = nullptr;      ///< kept for scenes; nothing reads it
    std::string missionDescription;        ///< the offer's description
    bool isInversed = false;               ///< the second set of goal texts; changes nothing else
    // A fare starts wherever the taxi is; these two are kept for scenes and nothing reads them. (They hide
    // the common `startingPoint` object, which a taxi level does not use either.)
    Vec3 startingPoint{0, 0, 0};   ///< not read
    Quat startingRot{1, 0, 0, 0};  ///< not read

    /// Goal 0 current; the player is not moved.
    void StartMissionPrepareration() override;
    /// The current goal was reached: the manager's boarding or getting-off sequence starts.
    void ReachCheckpoint() override;
    /// After a sequence: the next goal, or the finished screen after the destination.
    void ConfirmCheckPoint();

  protected:
    MissionManager* Manager() const override;
};

}  // namespace citydrive
