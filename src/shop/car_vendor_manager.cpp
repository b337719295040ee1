/*
 * Runs a showroom in which the player pages through cars, buys them with the save record's money
 * and is taken to the door of an owned one. Start hides the panel and settles which unlocked list
 * is used: the save record's when one is stored, otherwise the scene's, padded and registered.
 * Paging changes the index and redraws through ShowCurrentCarUI, which has ShowCar hide the cars
 * and place the chosen one. A car is one position across parallel lists, with a static object
 * shown while it is locked and a drivable one once it is owned.
 */
#include "shop/car_vendor_manager.h"

#include <algorithm>

#include "engine/element_at.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "kit/ai_driving.h"
#include "kit/traffic_controller.h"
#include "kit/vehicle_entering.h"
#include "state/money_format.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

constexpr int32_t kUnlocked = 1;

// Null is accepted here and in SetText, so a showroom may leave out any button, label or panel.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void SetText(Text* text, const std::string& value) {
    if (text != nullptr) text->text = value;
}

// A null car, or one without an AiDriving component, counts as not driven, so DisableAllCars may
// hide it.
bool DrivenByPlayer(GameObject* car) {
    const AiDriving* driver = car != nullptr ? car->GetComponent<AiDriving>() : nullptr;
    return driver != nullptr && driver->vehicleStatus == VehicleStatus::Player;
}

}  // namespace

void CarVendorManager::Start() {
    const size_t cars = showroomDinamicCars.size();
    if (showroomStaticCars.size() != cars || carCostMoney.size() != cars) {
        Log::Warningf(
            "CarVendorManager on \"{}\": showroomDinamicCars has {} entries, showroomStaticCars {} and "
            "carCostMoney {}; only the first {} cars are sold",
            name(), cars, showroomStaticCars.size(), carCostMoney.size(), CarCount());
    }
    SetActive(vendorUIPanel, false);
    SetActive(showroomTriggerExit, false);
    CheckAndLoad();
}

// The shortest of the three lists decides, so an index below this count is valid in each of them.
// With 5 drivable cars, 4 static ones and 5 prices the count is 4, and the fifth car is never
// offered.
int32_t CarVendorManager::CarCount() const {
    return static_cast<int32_t>(
        std::min({showroomDinamicCars.size(), showroomStaticCars.size(), carCostMoney.size()}));
}

// Exactly 1 means owned; any other stored number reads as locked. Without a list every car is
// locked.
bool CarVendorManager::IsUnlocked(int32_t car) const {
    return carsUnlocked && ValueAt(*carsUnlocked, car) == kUnlocked;
}

std::string CarVendorManager::PriceText(int32_t car) const {
    const int32_t price = car >= 0 && car < CarCount() ? carCostMoney[static_cast<size_t>(car)] : 0;
    return "$ " + GroupedNumber(price);
}

// Without a save manager the money is 0, so a car with a price above 0 gets the not-enough-money
// message.
int32_t CarVendorManager::Money() const {
    return SaveManager::Instance != nullptr ? SaveManager::Instance->state.money : 0;
}

// Makes sure a list exists and has an entry for each car on sale, the new ones locked. It only
// grows: a list longer than the car count keeps its extra entries. The result tells whether
// entries were added.
bool CarVendorManager::PadUnlockedList() {
    if (!carsUnlocked) carsUnlocked = std::make_shared<std::vector<int32_t>>();
    const size_t before = carsUnlocked->size();
    if (before < static_cast<size_t>(CarCount())) carsUnlocked->resize(static_cast<size_t>(CarCount()), 0);
    return carsUnlocked->size() != before;
}

// Start calls this, and BuyCar calls it again when the shop and the save record no longer hold the
// same list.
void CarVendorManager::CheckAndLoad() {
    if (SaveManager::Instance == nullptr) {
        Log::Warningf(
            "CarVendorManager on \"{}\": no SaveManager; the scene's unlocked cars are used and "
            "nothing is stored",
            name());
        PadUnlockedList();
        return;
    }
    if (SaveManager::Instance->IsCarsShopIntitialized()) {
        LoadCars();
    } else {
        InitCars();
    }
}

void CarVendorManager::LoadCars() {
    SaveManager* save = SaveManager::Instance;
    if (save == nullptr || !save->state.cars) {
        Log::Warningf("CarVendorManager on \"{}\": the save record has no cars to load", name());
        return;
    }
    // Cars added to the scene after the list was stored start as the scene says, so an older save neither
    // loses its purchases nor indexes past its end.
    const SharedIntList scene = carsUnlocked;
    // Shares the record's vector instead of copying it, so the entries appended below land in the
    // record itself. With 3 stored entries and a scene list of 1, 0, 0, 0, 1 for five cars, the
    // last two are appended as 0 and 1, and the stored three stay as they were.
    SharedIntList stored = save->state.cars;
    const size_t before = stored->size();
    for (size_t i = before; i < static_cast<size_t>(CarCount()); ++i)
        stored->push_back(scene && i < scene->size() ? (*scene)[i] : 0);
    carsUnlocked = stored;
    if (stored->size() != before) {
        Log::Infof("CarVendorManager: the stored car list had {} entries, extended to {} from the scene",
                   before, stored->size());
        // Written only when the list grew, so an ordinary load causes no save.
        save->Save();
    }
}

// Padding comes before registering, so the registered list already has an entry for each car on
// sale.
void CarVendorManager::InitCars() {
    PadUnlockedList();
    if (SaveManager::Instance == nullptr) {
        Log::Warningf("CarVendorManager on \"{}\": no SaveManager; the car list is not registered", name());
        return;
    }
    SaveManager::Instance->RegisterCarList(carsUnlocked);
}

void CarVendorManager::DisableAllCars() {
    for (int32_t i = 0; i < CarCount(); ++i) {
        // A bought car being driven out through the entrance or exit volume stays: hidden, it would leave
        // the player seated in a car that no longer exists, unable to drive or get out.
        if (!DrivenByPlayer(ValueAt(showroomDinamicCars, i)))
            SetActive(ValueAt(showroomDinamicCars, i), false);
        SetActive(ValueAt(showroomStaticCars, i), false);
    }
}

namespace {
// Moves the car before activating it, so that it never appears at its old place. Without a spot it
// is shown where it stands.
void PlaceAt(GameObject& car, const GameObject* spot) {
    if (spot != nullptr) {
        car.transform().SetPosition(spot->transform().position());
        car.transform().SetRotation(spot->transform().rotation());
    }
    car.SetActive(true);
}
}  // namespace

// Shows the static object of car 0 even when that car is owned, and leaves the index and the panel
// alone.
void CarVendorManager::ShowFirstCar() {
    DisableAllCars();
    if (CarCount() == 0) return;
    if (GameObject* car = ValueAt(showroomStaticCars, 0)) PlaceAt(*car, VenderCenter);
}

// An index out of range leaves the showroom empty, as the cars are hidden before the check.
void CarVendorManager::ShowCar() {
    DisableAllCars();
    if (index < 0 || index >= CarCount()) return;
    GameObject* car = nullptr;
    if (IsUnlocked(index)) {
        // An owned car can be driven away: the button a locked car hid comes back (after a purchase too).
        SetActive(driveNowButton, true);
        car = ValueAt(showroomDinamicCars, index);
    } else {
        SetActive(driveNowButton, false);
        car = ValueAt(showroomStaticCars, index);
    }
    if (car != nullptr) PlaceAt(*car, VenderCenter);
}

void CarVendorManager::ShowCurrentCarUI() {
    if (CarCount() == 0) {
        Log::Warningf("CarVendorManager on \"{}\": the showroom has no cars to show", name());
        return;
    }
    // An index that no longer fits the lists falls back to the first car. It must be valid from
    // here on, because the price below is read without a check.
    if (index < 0 || index >= CarCount()) index = 0;
    const std::string price = PriceText(index);
    SetText(carPriceText, price);
    ShowCar();
    SetActive(vendorUIPanel, true);
    if (IsUnlocked(index)) {
        SetActive(buyButton, false);
        SetActive(notEnoughtMoneyUI, false);
    } else if (Money() >= carCostMoney[static_cast<size_t>(index)]) {
        // Money equal to the price is enough: at a price of 500, 500 shows the buy button and 499
        // shows the message.
        SetActive(buyButton, true);
        SetActive(notEnoughtMoneyUI, false);
    } else {
        SetActive(buyButton, false);
        SetActive(notEnoughtMoneyUI, true);
        SetText(moneyNeededForCurrentCarText, price);
    }
    SetActive(nextButton, true);
    SetActive(prevButton, true);
}

void CarVendorManager::NextCar() {
    if (CarCount() == 0) return;
    // Wraps at the end: with 4 cars, index 3 goes to 0, and PrevCar takes 0 back to 3.
    index = index + 1 >= CarCount() ? 0 : index + 1;
    ShowCurrentCarUI();
}

void CarVendorManager::PrevCar() {
    if (CarCount() == 0) return;
    index = index - 1 < 0 ? CarCount() - 1 : index - 1;
    ShowCurrentCarUI();
}

// The check against the record's list compares pointers, not contents: an equal copy is still a
// different list. The remaining checks run after that reload, so they judge the list the purchase
// will go into.
void CarVendorManager::BuyCar() {
    if (index < 0 || index >= CarCount()) return;
    SaveManager* save = SaveManager::Instance;
    if (save == nullptr) {
        Log::Warningf("CarVendorManager on \"{}\": no SaveManager; car {} is not sold", name(), index);
        return;
    }
    // The purchase must land in the stored list: share it again if the shop started without one.
    if (save->state.cars != carsUnlocked) CheckAndLoad();
    const int32_t price = carCostMoney[static_cast<size_t>(index)];
    // The buy button is only shown for an affordable locked car, but a stale or scripted press must neither
    // buy on credit nor charge twice for a car already owned.
    if (IsUnlocked(index)) {
        Log::Warningf("CarVendorManager: car {} is already unlocked; nothing is bought", index);
        return;
    }
    // Must be refused separately, since a negative price passes the money check below: 0 is not
    // less than -100.
    if (price < 0) {
        Log::Warningf("CarVendorManager: car {} has the negative price {}; nothing is bought", index, price);
        return;
    }
    if (save->state.money < price) {
        Log::Warningf("CarVendorManager: car {} costs {} but only {} is there; nothing is bought", index,
                      price, save->state.money);
        return;
    }
    {
        // One write for the money and the car: a purchase is stored whole or not at all.
        SaveManager::SingleWrite purchase(*save);
        save->SpendMoney(price);
        save->UnlockCar(index);
    }
    (*carsUnlocked)[static_cast<size_t>(index)] = kUnlocked;
    SetActive(buyButton, false);
    SetActive(notEnoughtMoneyUI, false);
    SetActive(nextButton, true);
    SetActive(prevButton, true);
    // The entry is now 1, so this replaces the static object with the drivable one and brings back
    // the drive button.
    ShowCar();
}

// Hides the panel and its buttons only; the car on display stays, which DriveCurrentCar depends on
// when it next checks that the car is active.
void CarVendorManager::CloseShopWindow() {
    SetActive(vendorUIPanel, false);
    SetActive(buyButton, false);
    SetActive(notEnoughtMoneyUI, false);
    SetActive(nextButton, false);
    SetActive(prevButton, false);
}

// The window closes first, so it is gone even when one of the checks below ends the call.
void CarVendorManager::DriveCurrentCar() {
    CloseShopWindow();
    GameObject* car = IsUnlocked(index) ? ValueAt(showroomDinamicCars, index) : nullptr;
    if (car == nullptr || !car->activeInHierarchy()) return;
    const TrafficController* traffic = TrafficController::instance;
    if (traffic == nullptr || traffic->IsDriving() || traffic->player == nullptr) return;
    // Sets the walking player down at the car's door; nothing here seats the player. This PlaceAt
    // belongs to the walker and is not the helper above.
    if (auto* walker = traffic->player->GetComponent<VehicleEntering>())
        walker->PlaceAt(traffic->DoorPoint(*car));
}

// Hides a car that is not one of the showroom's drivable cars before the shop opens. One of its
// own is left to DisableAllCars, which spares it while the player drives it. Null just opens the
// shop.
void CarVendorManager::CheckThisCar(GameObject* currentCar) {
    if (currentCar != nullptr && std::find(showroomDinamicCars.begin(), showroomDinamicCars.end(),
                                           currentCar) == showroomDinamicCars.end())
        currentCar->SetActive(false);
    ShowCurrentCarUI();
}

// Each string is written separately from its member, so renaming a member leaves the registered
// name unchanged. The index is not registered as a field.
CITYDRIVE_COMPONENT(CarVendorManager) {
    type.Field("carsUnlocked", &CarVendorManager::carsUnlocked)
        .Field("showroomDinamicCars", &CarVendorManager::showroomDinamicCars)
        .Field("showroomStaticCars", &CarVendorManager::showroomStaticCars)
        .Field("carCostMoney", &CarVendorManager::carCostMoney)
        .Field("VenderCenter", &CarVendorManager::VenderCenter)
        .Field("vendorUIPanel", &CarVendorManager::vendorUIPanel)
        .Field("buyButton", &CarVendorManager::buyButton)
        .Field("carPriceText", &CarVendorManager::carPriceText)
        .Field("notEnoughtMoneyUI", &CarVendorManager::notEnoughtMoneyUI)
        .Field("moneyNeededForCurrentCarText", &CarVendorManager::moneyNeededForCurrentCarText)
        .Field("nextButton", &CarVendorManager::nextButton)
        .Field("prevButton", &CarVendorManager::prevButton)
        .Field("driveNowButton", &CarVendorManager::driveNowButton)
        .Field("particleEffectCircle", &CarVendorManager::particleEffectCircle)
        .Field("showroomTriggerEnter", &CarVendorManager::showroomTriggerEnter)
        .Field("showroomTriggerExit", &CarVendorManager::showroomTriggerExit)
        .Operation("CheckAndLoad", &CarVendorManager::CheckAndLoad)
        .Operation("LoadCars", &CarVendorManager::LoadCars)
        .Operation("InitCars", &CarVendorManager::InitCars)
        .Operation("ShowFirstCar", &CarVendorManager::ShowFirstCar)
        .Operation("DisableAllCars", &CarVendorManager::DisableAllCars)
        .Operation("ShowCar", &CarVendorManager::ShowCar)
        .Operation("ShowCurrentCarUI", &CarVendorManager::ShowCurrentCarUI)
        .Operation("NextCar", &CarVendorManager::NextCar)
        .Operation("PrevCar", &CarVendorManager::PrevCar)
        .Operation("BuyCar", &CarVendorManager::BuyCar)
        .Operation("CloseShopWindow", &CarVendorManager::CloseShopWindow)
        .Operation("DriveCurrentCar", &CarVendorManager::DriveCurrentCar)
        .Operation("CheckThisCar", &CarVendorManager::CheckThisCar);
}

}  // namespace citydrive
