/*
 * Reserves a save record entry for a big pickup at start and pays through that entry on
 * collection, or as plain money when the index is unusable.
 */
#include "missions/collectible/big_money_pickup.h"

#include <limits>

#include "engine/log.h"
#include "engine/type_registry.h"
#include "missions/mission_links.h"
#include "state/save_manager.h"

namespace citydrive {

void BigMoneyPickup::Start() {
    // The largest int32 is refused because the list length is the index plus one, which would
    // overflow; index 4, for example, asks for 5 entries.
    if (pickupIndex < 0 || pickupIndex == std::numeric_limits<int32_t>::max()) {
        Log::Warningf("BigMoneyPickup on \"{}\": pickupIndex {} is no list entry; it pays as a plain pickup",
                      name(), pickupIndex);
        return;
    }
    if (SaveManager* saves = MissionSaves(*this)) saves->RegisterBigMoneyPickups(pickupIndex + 1);
}

void BigMoneyPickup::Pay(SaveManager& saves, int32_t amount) {
    if (pickupIndex < 0 || pickupIndex == std::numeric_limits<int32_t>::max()) {
        saves.GetMoney(amount);
        return;
    }
    // Registered when this pickup started; registering again is free and covers a pickup collected before
    // its first frame.
    saves.RegisterBigMoneyPickups(pickupIndex + 1);
    saves.BigMoneyPickupCollected(amount, pickupIndex);
}

CITYDRIVE_COMPONENT(BigMoneyPickup) {
    type.Field("pickupIndex", &BigMoneyPickup::pickupIndex);
}

}  // namespace citydrive
