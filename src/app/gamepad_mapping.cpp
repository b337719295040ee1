/*
 * Keeps the last reported buttons and axes in two arrays and computes each answer from them on
 * demand, so there is no derived state to refresh.
 */
#include "app/gamepad_mapping.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

void GamepadMapping::Release() {
    buttons_.fill(false);
    axes_.fill(0.0f);
}

bool GamepadMapping::Held(Key key) const {
    // Several buttons may share a key, as B and Start share Escape, and one held button is enough.
    for (const PadBinding& b : kPadBindings)
        if (b.key == key && buttons_[Index(b.button)]) return true;
    return false;
}

float GamepadMapping::Stick(PadAxis axis) const {
    const float v = std::clamp(axes_[static_cast<size_t>(axis)], -1.0f, 1.0f);
    // With the 0.18 dead zone a push of 0.59 reads as 0.41 / 0.82 = 0.5, and a full push still
    // reads as 1.
    if (std::fabs(v) < kDeadZone) return 0.0f;
    // Rescaled past the dead zone, so a gentle push still starts from nothing.
    return std::copysign((std::fabs(v) - kDeadZone) / (1.0f - kDeadZone), v);
}

float GamepadMapping::Axis(std::string_view axis) const {
    if (axis == "Horizontal") return Stick(PadAxis::LeftX);
    if (axis == "Vertical") {
        const float triggers = std::clamp(axes_[static_cast<size_t>(PadAxis::RightTrigger)], 0.0f, 1.0f) -
                               std::clamp(axes_[static_cast<size_t>(PadAxis::LeftTrigger)], 0.0f, 1.0f);
        // Pads report down as positive, so LeftY is subtracted to make a push up count as forward.
        return std::clamp(triggers - Stick(PadAxis::LeftY), -1.0f, 1.0f);
    }
    if (axis == "Run") return buttons_[Index(PadButton::X)] ? 1.0f : 0.0f;
    return 0.0f;
}

bool GamepadMapping::AnyHeld() const {
    return std::any_of(buttons_.begin(), buttons_.end(), [](bool b) { return b; }) ||
           Axis("Horizontal") != 0.0f || Axis("Vertical") != 0.0f;
}

}  // namespace citydrive
