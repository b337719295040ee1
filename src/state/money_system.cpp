#include "state/money_system.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/models/animator.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "platform/preference_store.h"
#include "state/money_format.h"
#include "state/money_math.h"

namespace citydrive {

namespace {
PreferenceStore& Preferences(const Component& c) {
    return c.gameObject().scene().engine().services().preferences();
}
}  // namespace

void Money_System::Awake() {
    PublishInstance(Instance);
}

void Money_System::Start() {
    totalMoney = Preferences(*this).GetInt(kTotalMoneyKey, 0);
    UpdateDisplay();
}

void Money_System::Update() {
#ifdef CITYDRIVE_DEVELOPER_TOOLS
    // Erases every stored preference, the save record included. D alone steers, so the chord needs Ctrl and
    // Shift held as well: no one presses that while driving.
    const Input& input = gameObject().scene().engine().input();
    const bool control = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
    const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    if (control && shift && input.GetKeyDown(Key::D)) {
        Preferences(*this).DeleteAll();
        Log::Warning("Developer shortcut Ctrl+Shift+D: every stored preference was deleted");
    }
#endif
}

void Money_System::UpdateDisplay() {
    if (totalMoneyTextUI == nullptr) {
        Log::Warningf("Money_System on \"{}\": totalMoneyTextUI is not set", name());
        return;
    }
    totalMoneyTextUI->text = MoneyText(totalMoney);
}

void Money_System::AddAndStore(int32_t value) {
    totalMoney = SaturatingAdd(totalMoney, value);
    UpdateDisplay();
    Preferences(*this).SetInt(kTotalMoneyKey, totalMoney);
}

void Money_System::SetMoney(int32_t value) {
    if (moneyTextUIAnimator != nullptr) moneyTextUIAnimator->SetTrigger("CollectMoney");
    AddAndStore(value);
}

void Money_System::ChangeMoney(int32_t value) {
    AddAndStore(value);
}

int32_t Money_System::GetMoney() {
    totalMoney = Preferences(*this).GetInt(kTotalMoneyKey, 0);
    return totalMoney;
}

CITYDRIVE_COMPONENT(Money_System) {
    type.Field("moneyTextUIAnimator", &Money_System::moneyTextUIAnimator)
        .Field("totalMoneyTextUI", &Money_System::totalMoneyTextUI)
        .Operation("UpdateDisplay", &Money_System::UpdateDisplay)
        .Operation("SetMoney", &Money_System::SetMoney)
        .Operation("ChangeMoney", &Money_System::ChangeMoney)
        .Operation("GetMoney", &Money_System::GetMoney);
}

}  // namespace citydrive
