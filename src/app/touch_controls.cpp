#include "app/touch_controls.h"

namespace citydrive {

// Thumb-sized (about 1.5 cm on a phone) and clear of the HUD: its buttons and the minimap at the top, the
// control hint in the bottom-left corner.
const TouchControls::Layout TouchControls::kLayout[] = {
    // Above the HUD's key hints on the left and its buttons on the right, beside the shop's panel in the
    // middle and under the speed.
    {Pad::SteerLeft, {30, 150, 150, 150}, "<"},  {Pad::SteerRight, {200, 150, 150, 150}, ">"},
    {Pad::Brake, {930, 172, 140, 140}, "BRAKE"}, {Pad::Gas, {1100, 172, 150, 180}, "GAS"},
    {Pad::Door, {960, 20, 110, 100}, "IN/OUT"},
};

const TouchControls::Layout* TouchControls::At(Vec2 canvas) {
    for (const Layout& l : kLayout)
        if (l.area.Contains(canvas)) return &l;
    return nullptr;
}

bool TouchControls::FingerDown(long long id, Vec2 canvas) {
    if (!visible) return false;
    const Layout* l = At(canvas);
    if (!l) return false;
    fingers_[id] = l;
    return true;
}

void TouchControls::FingerMoved(long long id, Vec2 canvas) {
    auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    // Off the controls the entry becomes null but stays, so the finger is still owned and presses
    // again when it slides back.
    it->second = At(canvas);
}

void TouchControls::FingerUp(long long id) {
    fingers_.erase(id);
}

bool TouchControls::Pressed(Pad pad) const {
    for (const auto& [id, layout] : fingers_)
        if (layout && layout->pad == pad) return true;
    return false;
}

float TouchControls::Axis(std::string_view axis) const {
    const auto both = [this](Pad plus, Pad minus) {
        // Opposite pads held together cancel out: gas and brake give 1 - 1 = 0.
        return (Pressed(plus) ? 1.0f : 0.0f) - (Pressed(minus) ? 1.0f : 0.0f);
    };
    if (axis == "Horizontal") return both(Pad::SteerRight, Pad::SteerLeft);
    if (axis == "Vertical") return both(Pad::Gas, Pad::Brake);
    return 0.0f;
}

}  // namespace citydrive
