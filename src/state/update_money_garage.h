#pragma once
#include "engine/component.h"

namespace citydrive {

class Text;
class Animator;

/// The on-screen display of the save record's money. Every money path of the save manager refreshes it.
class UpdateMoneyGarage : public Component {
  public:
    /// The display of the current scene; set when it wakes.
    static inline UpdateMoneyGarage* Instance = nullptr;

    Text* totalMoneyTextUI = nullptr;         ///< where the amount is written; scene data, default none
    Animator* moneyTextUIAnimator = nullptr;  ///< plays "CollectMoney"; scene data, default none

    void Awake() override;
    void Start() override;

    /// Writes the record's money as money text and fires the animator trigger "CollectMoney".
    void UpdateMoneyText();
};

}  // namespace citydrive
