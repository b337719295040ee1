#include "app/controls_reference.h"

#include <string_view>

#include "app/gamepad_mapping.h"
#include "app/touch_controls.h"

namespace citydrive {

namespace {

struct KeyboardControl {
    std::string_view keys;
    std::string_view meaning;
};

constexpr KeyboardControl kKeyboard[] = {
    {"W / Up, S / Down", "drive forward; brake, then reverse (on foot: walk)"},
    {"A / Left, D / Right", "steer (on foot: walk sideways)"},
    {"Space", "handbrake"},
    {"Shift", "run, on foot"},
    {"E", "get into or out of a vehicle"},
    {"H", "horn"},
    {"C", "camera: top-down or chase view"},
    {"M", "city map"},
    {"Escape", "back: close the top panel, pause, resume"},
    {"Tab / arrows, Enter", "move between buttons, press the highlighted one"},
    {"F11", "full screen"},
};

void Row(std::string& out, std::string_view what, std::string_view meaning) {
    out += "  ";
    out += what;
    out.append(what.size() < 22 ? 22 - what.size() : 1, ' ');
    out += meaning;
    out += "\n";
}

}  // namespace

std::string ControlsReference() {
    std::string out = "Keyboard:\n";
    for (const KeyboardControl& c : kKeyboard) Row(out, c.keys, c.meaning);
    out += "Game controller:\n";
    Row(out, "Right / left trigger", "drive forward; brake, then reverse");
    Row(out, "Left stick", "steer; walk");
    for (const PadBinding& b : kPadBindings)
        if (!b.meaning.empty()) Row(out, b.name, b.meaning);
    out += "Touch screen (or --touch):\n";
    std::string pads;
    for (const TouchControls::Layout& l : TouchControls::kLayout) {
        if (!pads.empty()) pads += ", ";
        pads += l.label;
    }
    Row(out, pads, "steer, pedals and the door; tap buttons as they are");
    return out;
}

}  // namespace citydrive
