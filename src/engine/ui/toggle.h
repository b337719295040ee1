#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace citydrive {

/// An on/off UI switch.
class Toggle : public Component {
  public:
    bool interactable = true;     ///< default true
    EventT<bool> onValueChanged;  ///< called with the new state when it changes

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    /// A press: flips the state when interactable and active; false otherwise.
    bool Click();

  private:
    bool isOn_ = false;
};

}  // namespace citydrive
