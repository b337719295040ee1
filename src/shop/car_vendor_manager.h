#pragma once
// The showroom: one car at a time stands on the display spot, the panel shows its price, and a locked car
// the player can afford is sold for the save record's money. Whether the player is inside the showroom is
// told by the entrance, sales-spot and exit triggers; this controller only reacts.
//
// The number of cars is the shortest of the three per-car lists (drivable, display-only, price); a scene
// whose lists disagree is reported once at start and only the cars all three describe are shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "state/save_state.h"

namespace citydrive {

class Text;

class CarVendorManager : public Component {
  public:
    /// One entry per car, 1 = unlocked. The scene gives the first-run contents; after start it is the very
    /// list the save record holds as `cars`. Default absent (a list of locked cars is made at start).
    SharedIntList carsUnlocked;
    std::vector<GameObject*> showroomDinamicCars;  ///< drivable instance of each car; scene data
    std::vector<GameObject*> showroomStaticCars;   ///< display-only instance of each car; scene data
    std::vector<int32_t> carCostMoney;             ///< price of each car in the record's money; scene data
    GameObject* VenderCenter = nullptr;            ///< the display spot; default none
    GameObject* vendorUIPanel = nullptr;           ///< the shop panel; default none
    GameObject* buyButton = nullptr;               ///< shown only for a locked car the player can afford
    Text* carPriceText = nullptr;                  ///< price of the current car; default none
    GameObject* notEnoughtMoneyUI = nullptr;       ///< shown for a locked car the player cannot afford
    Text* moneyNeededForCurrentCarText = nullptr;  ///< the full price, inside that message; default none
    GameObject* nextButton = nullptr;              ///< browse forward; default none
    GameObject* prevButton = nullptr;              ///< browse back; default none
    GameObject* driveNowButton = nullptr;          ///< shown exactly while an owned car is; default none
    GameObject* particleEffectCircle = nullptr;    ///< marker at the entrance; default none
    GameObject* showroomTriggerEnter = nullptr;    ///< the entrance trigger volume; default none
    GameObject* showroomTriggerExit = nullptr;     ///< the exit trigger volume; default none
    int32_t index = 0;                             ///< the current car, 0 .. number of cars - 1; default 0

    void Start() override;

    void CheckAndLoad();
    /// Takes the record's `cars` as `carsUnlocked`, extended with the scene's entries when it is shorter.
    void LoadCars();
    /// Registers `carsUnlocked` as the record's `cars`.
    void InitCars();
    void ShowFirstCar();
    void DisableAllCars();
    void ShowCar();
    void ShowCurrentCarUI();
    void NextCar();
    void PrevCar();
    /// Buys the current car; refused (nothing changes) when it is already unlocked or the money is short.
    void BuyCar();
    void CloseShopWindow();
    /// The drive-now button: the panel closes and the walking player is brought to the door of the owned car
    /// on the display spot, where the get-in key reaches it (the sales spot is out of its reach).
    void DriveCurrentCar();
    void CheckThisCar(GameObject* currentCar);

    /// Cars the three per-car lists all describe.
    int32_t CarCount() const;
    bool IsUnlocked(int32_t car) const;
    /// "$ " and the price of `car` grouped in threes ("$ " alone for 0).
    std::string PriceText(int32_t car) const;

  private:
    int32_t Money() const;
    /// Makes `carsUnlocked` hold an entry per car, padding with locked ones; true when it grew.
    bool PadUnlockedList();
};

}  // namespace citydrive
