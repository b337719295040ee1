/*
 * Spawns pickups by drawing spots without replacement: Start fills possibleSpawns from
 * spawnPoints, and each SpawnItems call removes one spot from it. Later calls by name continue
 * with what Start left over.
 */
#include "world/spawn_random_money.h"

#include "engine/log.h"
#include "engine/objects.h"
#include "engine/random.h"
#include "engine/type_registry.h"

namespace citydrive {

void SpawnRandomMoney::Start() {
    possibleSpawns.insert(possibleSpawns.end(), spawnPoints.begin(), spawnPoints.end());
    if (objectToSpawn == nullptr && numberOfObjectsToSpawn > 0)
        Log::Warningf("SpawnRandomMoney on \"{}\": objectToSpawn is not set; nothing is spawned", name());
    for (int32_t i = 0; i < numberOfObjectsToSpawn; ++i) SpawnItems();
}

void SpawnRandomMoney::SpawnItems() {
    if (possibleSpawns.empty()) return;
    // The pick is used as an index unchecked, so it relies on Range leaving out its upper bound
    // and on the empty list having returned above.
    const int32_t pick = Random::Range(int32_t{0}, static_cast<int32_t>(possibleSpawns.size()));
    Transform* spot = possibleSpawns[static_cast<size_t>(pick)];
    // Removed before the null checks, so an unset spot is used up too and costs one of the
    // requested copies.
    possibleSpawns.erase(possibleSpawns.begin() + pick);
    if (spot == nullptr || objectToSpawn == nullptr) return;
    Transform* parent = instantiateParent != nullptr ? &instantiateParent->transform() : nullptr;
    Instantiate(*objectToSpawn, spot->position(), spot->rotation(), parent);
}

CITYDRIVE_COMPONENT(SpawnRandomMoney) {
    type.Field("numberOfObjectsToSpawn", &SpawnRandomMoney::numberOfObjectsToSpawn)
        .Field("objectToSpawn", &SpawnRandomMoney::objectToSpawn)
        .Field("instantiateParent", &SpawnRandomMoney::instantiateParent)
        .Field("spawnPoints", &SpawnRandomMoney::spawnPoints)
        .Operation("SpawnItems", &SpawnRandomMoney::SpawnItems);
}

}  // namespace citydrive
