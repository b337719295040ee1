#pragma once
// A single car for sale where it stands in the city, paid from the save record's money. The sale is kept
// in the preference store under the vendor's own key (3 = sold), apart from the save record.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;

class CarVendor : public Component {
  public:
    /// Stored value under `showroomCarNumber` that marks the car as sold.
    static constexpr int32_t kSold = 3;

    std::string showroomCarNumber;              ///< preference key of this vendor's sale; scene data
    GameObject* showroomCar_Static = nullptr;   ///< the display-only vehicle; default none
    GameObject* showroomCar_Dinamic = nullptr;  ///< the drivable vehicle; default none
    GameObject* buyButtonUI = nullptr;          ///< buy button; default none
    GameObject* notEnoughtMoneyUI = nullptr;    ///< not-enough-money message; default none
    GameObject* vendorSphereTrigger = nullptr;  ///< the vendor's own trigger volume; default none
    int32_t vehiclePrice = 0;                   ///< price in the record's money; default 0
    Text* priceText = nullptr;                  ///< price label; default none
    GameObject* priceCanvas = nullptr;          ///< the price label's panel; default none

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    /// Buys the car; nothing happens when the money is short or the car is already sold.
    void BuyItem();
    bool IsSold() const;
    /// The stored sale, or nothing when the store cannot be read (then nothing is sold).
    std::optional<bool> StoredSale() const;
};

}  // namespace citydrive
