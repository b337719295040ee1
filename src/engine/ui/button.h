#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace citydrive {

/// A pressable UI element. A press reaches `onClick` only while the button is interactable, enabled and
/// active; the front end routes pointer presses to the top-most such button under the pointer.
class Button : public Component {
  public:
    bool interactable = true;  ///< accepts presses, default true
    Event onClick;             ///< listeners: the scene file's first, then run-time ones

    /// A press as a tap would make it; false (nothing called) when the button cannot be pressed now.
    bool Click();
    bool CanBePressed() const { return interactable && isActiveAndEnabled(); }
    /// Frame of the last accepted press (the front end draws the pressed look from it), -1 before any.
    int lastPressFrame = -1;
};

}  // namespace citydrive
