/*
 * Sells one car from a trigger volume and shows the scene objects that match the sale. The stored
 * mark decides everything: Start reads it to set the scene, entering the trigger reads it again to
 * choose between car, buy button and refusal message, and BuyItem checks it once more before
 * paying. No sold flag is kept in the component, so the store is the only record.
 */
#include "shop/car_vendor.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "platform/preference_batch.h"
#include "state/guarded_preferences.h"
#include "state/money_format.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {
// Scene references are optional; an unassigned one is skipped.
void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

int32_t RecordMoney() {
    return SaveManager::Instance != nullptr ? SaveManager::Instance->state.money : 0;
}
}  // namespace

// Three answers: sold, not sold, or unknown when the read yields nothing. Any number other than
// kSold, such as the 0 passed as fallback, means not sold.
std::optional<bool> CarVendor::StoredSale() const {
    const std::optional<int32_t> mark =
        GuardedPreferences::ReadInt(gameObject().scene().engine().services(), showroomCarNumber, 0);
    if (!mark) return std::nullopt;
    return *mark == kSold;
}

// Unknown counts as unsold here, which suits display only; a purchase must ask StoredSale to tell
// the two apart.
bool CarVendor::IsSold() const {
    return StoredSale().value_or(false);
}

// The drivable car stays hidden until Start has read the sale.
void CarVendor::Awake() {
    SetActive(showroomCar_Dinamic, false);
}

void CarVendor::Start() {
    if (showroomCarNumber.empty())
        Log::Warningf("CarVendor on \"{}\": showroomCarNumber is empty; its sale is kept under the empty key",
                      name());
    SetActive(buyButtonUI, false);
    SetActive(notEnoughtMoneyUI, false);
    if (IsSold()) {
        SetActive(priceCanvas, false);
        SetActive(showroomCar_Static, false);
        SetActive(vendorSphereTrigger, false);
        SetActive(showroomCar_Dinamic, true);
    } else if (priceText != nullptr) {
        priceText->text = "$ " + GroupedNumber(vehiclePrice);
    }
}

void CarVendor::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (IsSold()) {
        SetActive(showroomCar_Static, false);
        SetActive(showroomCar_Dinamic, true);
    } else if (RecordMoney() >= vehiclePrice) {
        // Exact money is enough: with 500 in the record, a price of 500 offers the button.
        SetActive(buyButtonUI, true);
    } else {
        SetActive(notEnoughtMoneyUI, true);
    }
}

void CarVendor::OnTriggerExit(Collider& other) {
    SetActive(notEnoughtMoneyUI, false);
    SetActive(buyButtonUI, false);
}

void CarVendor::BuyItem() {
    // A negative price would pass the money check below: 100 is not less than -50.
    if (vehiclePrice < 0) {
        Log::Warningf("CarVendor on \"{}\": the price {} is negative; nothing is bought", name(),
                      vehiclePrice);
        return;
    }
    SaveManager* save = SaveManager::Instance;
    if (save == nullptr) {
        Log::Warningf("CarVendor on \"{}\": no SaveManager; nothing is bought", name());
        return;
    }
    // Checked again because the money may have changed since the button appeared.
    if (save->state.money < vehiclePrice) return;
    const std::optional<bool> sold = StoredSale();
    if (!sold) return;  // unknown: selling it now could sell it twice
    if (*sold) {
        Log::Warningf("CarVendor on \"{}\": already sold; nothing is bought", name());
        return;
    }
    // The money and the sale reach the store together or not at all; a refused write leaves the offer open.
    if (!save->SpendMoneyWith(vehiclePrice, PreferenceBatch().SetInt(showroomCarNumber, kSold))) return;
    // Reached only after the payment and sale were accepted, so a refused write never reveals the
    // drivable car.
    SetActive(buyButtonUI, false);
    SetActive(notEnoughtMoneyUI, false);
    SetActive(showroomCar_Static, false);
    SetActive(vendorSphereTrigger, false);
    SetActive(showroomCar_Dinamic, true);
}

CITYDRIVE_COMPONENT(CarVendor) {
    type.Field("showroomCarNumber", &CarVendor::showroomCarNumber)
        .Field("showroomCar_Static", &CarVendor::showroomCar_Static)
        .Field("showroomCar_Dinamic", &CarVendor::showroomCar_Dinamic)
        .Field("buyButtonUI", &CarVendor::buyButtonUI)
        .Field("notEnoughtMoneyUI", &CarVendor::notEnoughtMoneyUI)
        .Field("vendorSphereTrigger", &CarVendor::vendorSphereTrigger)
        .Field("vehiclePrice", &CarVendor::vehiclePrice)
        .Field("priceText", &CarVendor::priceText)
        .Field("priceCanvas", &CarVendor::priceCanvas)
        .Operation("BuyItem", &CarVendor::BuyItem);
}

}  // namespace citydrive
