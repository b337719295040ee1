#pragma once
#include <vector>

#include "app/ui_elements.h"
#include "engine/math.h"

namespace citydrive {

class Button;
class Toggle;
class Slider;

/// The control a press lands on: a button, a toggle or a slider (with the value under the pointer).
struct PressTarget {
    GameObject* object = nullptr;  ///< the control's object
    Button* button = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    float sliderValue = 0.0f;  ///< value at the pointer, for sliders

    explicit operator bool() const { return object != nullptr; }
};

/// The control a press at `canvas` reaches, as a tap would: elements are searched front to back; the first
/// one under the point that belongs to a control (the control's object or a descendant such as its label)
/// decides. An interactable control takes the press; a disabled one swallows it, so a press never reaches
/// what lies behind a greyed-out button. An image that is a raycast target and belongs to no control (a
/// panel) blocks the press too. Texts and images that are not raycast targets let it through.
PressTarget FindPressTarget(const std::vector<UiElement>& elements, Vec2 canvas);

/// Presses the target now (Button::Click, Toggle::Click, Slider::SetValue); false when it no longer
/// accepts presses.
bool Press(const PressTarget& target);

}  // namespace citydrive
