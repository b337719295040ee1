/*
 * Sells one car from a stand: entering the trigger volume shows the drivable car if it is sold, or
 * else a buy button or a money message, and leaving undoes that. The sale is a number in the
 * guarded preferences under showroomCarNumber, read afresh at each check rather than cached.
 * BuyItem stores it together with the payment, using the money counter that Start looks up. When
 * another vehicle blocks the spot on leaving, displayWaiting_ hands the return of the display car
 * from OnTriggerExit over to Update.
 */
#include "shop/car_vendor_backup.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "platform/preference_batch.h"
#include "state/guarded_preferences.h"
#include "state/money_system.h"

namespace citydrive {

namespace {
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

// Half the diagonal of a car's footprint: a vehicle closer than this to the display car's place overlaps it.
constexpr float kSpotRadius = 2.4f;
}  // namespace

// Keeps three answers apart: a stored 3 gives true, another number false, and a failed read an
// empty optional. BuyItem relies on the difference.
std::optional<bool> CarVendorBackup::StoredSale() const {
    const std::optional<int32_t> mark =
        GuardedPreferences::ReadInt(gameObject().scene().engine().services(), showroomCarNumber, 0);
    if (!mark) return std::nullopt;
    return *mark == kSold;
}

// Treats an unreadable store as unsold, which is enough for choosing what to show. BuyItem asks
// StoredSale instead, because there a guess could charge twice.
bool CarVendorBackup::IsSold() const {
    return StoredSale().value_or(false);
}

void CarVendorBackup::Awake() {
    SetActive(showroomCar_Dinamic, false);
}

void CarVendorBackup::Start() {
    GameObject* canvas = gameObject().scene().Find("Canvas");
    Money_System_Script = canvas != nullptr ? canvas->GetComponent<Money_System>() : nullptr;
    if (Money_System_Script == nullptr)
        Log::Warningf(
            "CarVendorBackup on \"{}\": no Money_System on an object named \"Canvas\"; the car "
            "cannot be bought",
            name());
    SetActive(buyButtonUI, false);
    SetActive(notEnoughtMoneyUI, false);
    if (IsSold()) {
        SetActive(priceCanvas, false);
    } else if (priceText != nullptr) {
        priceText->text = "$ " + std::to_string(vehiclePrice);
    }
}

void CarVendorBackup::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    // Cancels a pending return; otherwise Update could put the display car back while the drivable
    // one is shown.
    displayWaiting_ = false;
    if (IsSold()) {
        SetActive(showroomCar_Static, false);
        SetActive(showroomCar_Dinamic, true);
    } else if (Money_System_Script != nullptr && Money_System_Script->totalMoney >= vehiclePrice) {
        SetActive(buyButtonUI, true);
    } else {
        // Also reached when no money counter was found. With a price of 500, a total of 500 gets
        // the button and 499 ends here.
        SetActive(notEnoughtMoneyUI, true);
    }
}

void CarVendorBackup::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("Player")) return;
    SetActive(showroomCar_Dinamic, false);
    SetActive(buyButtonUI, false);
    SetActive(notEnoughtMoneyUI, false);
    // A display car that is still active already holds its spot, so SpotTaken is not queried for
    // it.
    const bool hidden = showroomCar_Static != nullptr && !showroomCar_Static->activeSelf();
    displayWaiting_ = hidden && SpotTaken();
    if (!displayWaiting_) SetActive(showroomCar_Static, true);
}

void CarVendorBackup::Update() {
    // The flag is tested first, so the physics query runs just while a return is pending.
    if (!displayWaiting_ || SpotTaken()) return;
    displayWaiting_ = false;
    SetActive(showroomCar_Static, true);
}

bool CarVendorBackup::SpotTaken() const {
    if (showroomCar_Static == nullptr) return false;
    const Transform& spot = showroomCar_Static->transform();
    // A collider may sit on a part of a car, so the tag and identity are taken from the root
    // object of each hit.
    for (Collider* c : gameObject().scene().engine().physics().OverlapCircle(spot.position(), kSpotRadius)) {
        const GameObject& vehicle = c->transform().root().gameObject();
        if (&vehicle == showroomCar_Dinamic || c->transform().IsChildOf(spot)) continue;
        if (vehicle.CompareTag("Vehicle")) return true;
    }
    return false;
}

void CarVendorBackup::BuyItem() {
    // SetMoneyWith receives the negated price, so a price of -50 would add 50 to the counter
    // instead of taking it.
    if (vehiclePrice < 0) {
        Log::Warningf("CarVendorBackup on \"{}\": the price {} is negative; nothing is bought", name(),
                      vehiclePrice);
        return;
    }
    if (Money_System_Script == nullptr || Money_System_Script->destroyed()) {
        Log::Warningf("CarVendorBackup on \"{}\": no Money_System; nothing is bought", name());
        return;
    }
    if (Money_System_Script->totalMoney < vehiclePrice) return;
    const std::optional<bool> sold = StoredSale();
    if (!sold) return;  // unknown: selling it now could sell it twice
    if (*sold) {
        Log::Warningf("CarVendorBackup on \"{}\": already sold; nothing is bought", name());
        return;
    }
    // The money and the sale reach the store together or not at all; a refused write leaves the offer open.
    if (!Money_System_Script->SetMoneyWith(-vehiclePrice, PreferenceBatch().SetInt(showroomCarNumber, kSold)))
        return;
    SetActive(buyButtonUI, false);
    SetActive(showroomCar_Static, false);
    SetActive(showroomCar_Dinamic, true);
}

CITYDRIVE_COMPONENT(CarVendorBackup) {
    type.Field("showroomCarNumber", &CarVendorBackup::showroomCarNumber)
        .Field("showroomCar_Static", &CarVendorBackup::showroomCar_Static)
        .Field("showroomCar_Dinamic", &CarVendorBackup::showroomCar_Dinamic)
        .Field("Money_System_Script", &CarVendorBackup::Money_System_Script)
        .Field("buyButtonUI", &CarVendorBackup::buyButtonUI)
        .Field("notEnoughtMoneyUI", &CarVendorBackup::notEnoughtMoneyUI)
        .Field("vendorSphereTrigger", &CarVendorBackup::vendorSphereTrigger)
        .Field("vehiclePrice", &CarVendorBackup::vehiclePrice)
        .Field("priceText", &CarVendorBackup::priceText)
        .Field("priceCanvas", &CarVendorBackup::priceCanvas)
        .Operation("BuyItem", &CarVendorBackup::BuyItem);
}

}  // namespace citydrive
