#include "state/money_system.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/models/animator.h"
#include "engine/type_registry.h"
#include "engine/ui/text.h"
#include "platform/preference_batch.h"
#include "platform/preference_store.h"
#include "state/guarded_preferences.h"
#include "state/money_format.h"
#include "state/money_math.h"

namespace citydrive {

namespace {
Services& ServicesOf(const Component& c) {
    return c.gameObject().scene().engine().services();
}
}  // namespace

void Money_System::Awake() {
    PublishInstance(Instance);
}

void Money_System::Start() {
    ReadStoredTotal();
    UpdateDisplay();
}

bool Money_System::ReadStoredTotal() {
    const std::optional<int32_t> stored = GuardedPreferences::ReadInt(ServicesOf(*this), kTotalMoneyKey, 0);
    // A failed read keeps the total held in memory but marks it unknown, so the next AddAndStore
    // reads again before it adds.
    if (stored) totalMoney = *stored;
    totalKnown_ = stored.has_value();
    return totalKnown_;
}

void Money_System::Update() {
#ifdef CITYDRIVE_DEVELOPER_TOOLS
    // Erases every stored preference, the save record included. D alone steers, so the chord needs Ctrl and
    // Shift held as well: no one presses that while driving. Even so it works only in a run started with the
    // developer tools on, and only when pressed a second time after the question.
    const Input& input = gameObject().scene().engine().input();
    const bool control = input.GetKey(Key::LeftControl) || input.GetKey(Key::RightControl);
    const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
    if (control && shift && input.GetKeyDown(Key::D) &&
        eraseGuard_.Allow(gameObject().scene().engine(), "Developer shortcut Ctrl+Shift+D",
                          "press Ctrl+Shift+D again within 5 seconds to delete every stored preference, "
                          "the save included")) {
        if (GuardedPreferences::DeleteAll(ServicesOf(*this), "The deletion of every preference"))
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

bool Money_System::AddAndStore(int32_t value, const PreferenceBatch& alongside, bool undoOnFailure) {
    if (!totalKnown_ && !ReadStoredTotal()) {
        Log::Errorf("Money_System: the stored total could not be read; {} is not added", value);
        return false;
    }
    // Kept for the undo because a clamped sum cannot be reversed by subtracting: 2147483000 plus
    // 1000 stops at 2147483647, and taking 1000 off again would give 2147482647.
    const int32_t before = totalMoney;
    totalMoney = SaturatingAdd(totalMoney, value);
    PreferenceBatch batch;
    // The total is written as a whole, not as a difference, so it also carries an earlier change
    // still held only in memory. Sharing one batch with `alongside` means the store takes both or
    // neither.
    batch.SetInt(kTotalMoneyKey, totalMoney).Append(alongside);
    const bool stored = GuardedPreferences::Commit(ServicesOf(*this), batch, "The money total");
    // A plain change plays on in memory and is stored with the next one; one that pays for something else
    // is undone with it.
    if (!stored && undoOnFailure) totalMoney = before;
    UpdateDisplay();
    return stored;
}

void Money_System::SetMoney(int32_t value) {
    if (moneyTextUIAnimator != nullptr) moneyTextUIAnimator->SetTrigger("CollectMoney");
    AddAndStore(value, PreferenceBatch(), false);
}

void Money_System::ChangeMoney(int32_t value) {
    AddAndStore(value, PreferenceBatch(), false);
}

bool Money_System::SetMoneyWith(int32_t value, const PreferenceBatch& alongside) {
    if (moneyTextUIAnimator != nullptr) moneyTextUIAnimator->SetTrigger("CollectMoney");
    return AddAndStore(value, alongside, true);
}

int32_t Money_System::GetMoney() {
    // The result is not checked: when the store cannot be read, the caller gets the last total
    // held in memory.
    ReadStoredTotal();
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
