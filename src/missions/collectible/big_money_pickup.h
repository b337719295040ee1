#pragma once
#include <cstdint>

#include "engine/component.h"

namespace citydrive {

class SaveManager;

/// Marks the Collectible on its object as a big money pickup: its collections are kept in the save
/// record's `bigMoneyPickup` list at `pickupIndex` (3 = collected) and counted in `bigMoneyCollectedTotal`.
/// When it starts it makes that list long enough for its index, so every big pickup of a scene has its
/// entry before the first one is taken. It changes nothing the player sees: a collected big pickup shows
/// again in the next game, and pays again, like any pickup.
class BigMoneyPickup : public Component {
  public:
    int32_t pickupIndex = 0;  ///< entry of this pickup in the save record's `bigMoneyPickup`, default 0

    void Start() override;

    /// Pays `amount` through the save record's big money pickup entry.
    void Pay(SaveManager& saves, int32_t amount);
};

}  // namespace citydrive
