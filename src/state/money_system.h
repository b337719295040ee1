#pragma once
#include <cstdint>

#include "engine/component.h"
#include "state/destructive_tool_guard.h"

namespace citydrive {

class Text;
class Animator;
class PreferenceBatch;

/// The older money counter, kept under the preference integer "PlayerTotalMoney" with its own display. Only
/// the standalone mission gates pay into it and only the backup car vendor spends from it; it is never
/// reconciled with the save record's money.
class Money_System : public Component {
  public:
    /// Preference key of the counter.
    static constexpr const char* kTotalMoneyKey = "PlayerTotalMoney";

    /// The counter of the current scene; set when it wakes.
    static inline Money_System* Instance = nullptr;

    int32_t totalMoney = 0;                   ///< current total, mirrors "PlayerTotalMoney"; default 0
    Animator* moneyTextUIAnimator = nullptr;  ///< plays "CollectMoney"; scene data, default none
    Text* totalMoneyTextUI = nullptr;         ///< where the amount is written; scene data, default none

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Writes `totalMoney` as money text.
    void UpdateDisplay();
    /// Adds `value` (negative spends) with the "CollectMoney" animation, shows and stores the total.
    void SetMoney(int32_t value);
    /// As SetMoney, without the animation.
    void ChangeMoney(int32_t value);
    /// As SetMoney, and stores `alongside` (what the money pays for or bought) in the same transaction. When
    /// the store refuses, the total is put back and false returned: nothing happened.
    bool SetMoneyWith(int32_t value, const PreferenceBatch& alongside);
    /// Reads the stored total into `totalMoney` and returns it.
    int32_t GetMoney();

  private:
    bool AddAndStore(int32_t value, const PreferenceBatch& alongside, bool undoOnFailure);
    /// Reads the stored total; false (the total unknown) when the store cannot be read.
    bool ReadStoredTotal();

    /// The stored total has been read, so a write of `totalMoney` cannot replace a total it never saw.
    bool totalKnown_ = false;
    /// The developer chord Ctrl+Shift+D: off unless the run has the developer tools on, and asks first.
    DestructiveToolGuard eraseGuard_;
};

}  // namespace citydrive
