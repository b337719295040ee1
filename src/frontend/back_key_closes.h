#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace citydrive {

/// Lets the back key close the panel it sits on before the key reaches the pause and exit rules: when the
/// key goes down and this panel is the top-most open one that has a BackKeyCloses, its `onBack` listeners run
/// (the same as its own close button's) and the press is taken, so nothing under it reacts to the same
/// press. A dialog (ModalPanel) above the panel keeps the key to itself. Gifts, mission offers, the
/// showroom's window, the settings screen and the messages carry one.
class BackKeyCloses : public Component {
  public:
    Event onBack;  ///< what closing the panel means; scene data (listeners), default none

    ~BackKeyCloses() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace citydrive
