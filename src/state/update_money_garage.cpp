/*
 * Shows the save record's money in a text element and fires an animation trigger with each
 * refresh. Awake publishes the instance and Start makes the first refresh, which needs
 * SaveManager::Instance to be set by then.
 */
#include "state/update_money_garage.h"

#include "engine/log.h"
#include "engine/models/animator.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "state/money_format.h"
#include "state/save_manager.h"

namespace citydrive {

void UpdateMoneyGarage::Awake() {
    PublishInstance(Instance);
}

void UpdateMoneyGarage::Start() {
    UpdateMoneyText();
}

void UpdateMoneyGarage::UpdateMoneyText() {
    // Returning here also skips the trigger, so no animation plays for an amount that was not
    // refreshed.
    if (SaveManager::Instance == nullptr) {
        Log::Warning("UpdateMoneyGarage: no SaveManager; the money display is not refreshed");
        return;
    }
    if (totalMoneyTextUI != nullptr) {
        totalMoneyTextUI->text = MoneyText(SaveManager::Instance->state.money);
    } else {
        Log::Warningf("UpdateMoneyGarage on \"{}\": totalMoneyTextUI is not set", name());
    }
    // Fires even when the text element is missing, and on the first refresh from Start too.
    if (moneyTextUIAnimator != nullptr) moneyTextUIAnimator->SetTrigger("CollectMoney");
}

CITYDRIVE_COMPONENT(UpdateMoneyGarage) {
    type.Field("totalMoneyTextUI", &UpdateMoneyGarage::totalMoneyTextUI)
        .Field("moneyTextUIAnimator", &UpdateMoneyGarage::moneyTextUIAnimator)
        .Operation("UpdateMoneyText", &UpdateMoneyGarage::UpdateMoneyText);
}

}  // namespace citydrive
