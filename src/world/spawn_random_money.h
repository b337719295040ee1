#pragma once
// Fills the city with money pickups at start: each spawned copy takes a spot drawn at random from the spots
// not used yet, so no spot is used twice and asking for more copies than spots fills every spot once.
#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace citydrive {

class SpawnRandomMoney : public Component {
  public:
    int32_t numberOfObjectsToSpawn = 0;       ///< copies to spawn at start; scene data, default 0
    GameObject* objectToSpawn = nullptr;      ///< template of the pickup; scene data, default none
    GameObject* instantiateParent = nullptr;  ///< parent of the copies; default none (scene root)
    std::vector<Transform*> spawnPoints;      ///< candidate spots (position and rotation); scene data
    std::vector<Transform*> possibleSpawns;   ///< spots not used yet; empty at construction

    void Start() override;
    /// Spawns one copy on a random unused spot; nothing when every spot is used.
    void SpawnItems();
};

}  // namespace citydrive
