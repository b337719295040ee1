#pragma once
// The older single-car vendor, paid from the older money counter (Money_System, "PlayerTotalMoney") and
// never from the save record. A sold car is drivable only while the player stands in the vendor's volume;
// leaving puts the display-only car back, once its place is free: a vehicle the player left standing there
// would otherwise share the spot with it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;
class Money_System;

class CarVendorBackup : public Component {
  public:
    /// Stored value under `showroomCarNumber` that marks the car as sold.
    static constexpr int32_t kSold = 3;

    std::string showroomCarNumber;              ///< preference key of this vendor's sale; scene data
    GameObject* showroomCar_Static = nullptr;   ///< the display-only vehicle; default none
    GameObject* showroomCar_Dinamic = nullptr;  ///< the drivable vehicle; default none
    /// The counter that pays; looked up on the object named "Canvas" at start. Default none.
    Money_System* Money_System_Script = nullptr;
    GameObject* buyButtonUI = nullptr;          ///< buy button; default none
    GameObject* notEnoughtMoneyUI = nullptr;    ///< not-enough-money message; default none
    GameObject* vendorSphereTrigger = nullptr;  ///< the vendor's own trigger volume; default none
    int32_t vehiclePrice = 0;                   ///< price in the older counter's money; default 0
    Text* priceText = nullptr;                  ///< price label, written without grouping; default none
    GameObject* priceCanvas = nullptr;          ///< the price label's panel; default none

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    /// Puts the display-only car back once a vehicle that stood on its place has gone.
    void Update() override;

    /// Buys the car from the older counter; nothing happens when it is short or the car is already sold.
    void BuyItem();
    bool IsSold() const;
    /// The stored sale, or nothing when the store cannot be read (then nothing is sold).
    std::optional<bool> StoredSale() const;
    /// Whether a vehicle other than this vendor's own stands where the display-only car goes.
    bool SpotTaken() const;

  private:
    bool displayWaiting_ = false;  // the display-only car is due back on its place when that is free
};

}  // namespace citydrive
