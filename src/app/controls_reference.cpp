/*
 * Turns tables of controls into help text, one line per control. The keyboard rows come from
 * kKeyboard here, the controller's button rows from kPadBindings and the touch row from
 * TouchControls::kLayout, so a new pad binding with a meaning shows up without a change here. The
 * public functions pick the halves and a Layout; Row alone knows how the two layouts differ.
 */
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
    {"N", "corner map: north up, or turning with the vehicle"},
    {"Escape", "back: close the top panel, pause, resume"},
    {"Tab / arrows, Enter", "move between buttons, press the highlighted one"},
    {"F11", "full screen"},
};

/// A terminal lines up columns with spaces; a screen's proportional font cannot, so there a colon parts them.
enum class Layout { Columns, Colon };

void Row(std::string& out, std::string_view what, std::string_view meaning, Layout layout) {
    if (layout == Layout::Columns) {
        out += "  ";
        out += what;
        // Pads the first column to 22 characters: "Left stick" has 10, so 12 spaces follow. A text
        // of 22 or more gets a single space, and that check also keeps the unsigned subtraction
        // from wrapping to a huge count.
        out.append(what.size() < 22 ? 22 - what.size() : 1, ' ');
    } else {
        out += what;
        out += ": ";
    }
    out += meaning;
    out += "\n";
}

std::string Keyboard(Layout layout) {
    std::string out = "Keyboard:\n";
    for (const KeyboardControl& c : kKeyboard) Row(out, c.keys, c.meaning, layout);
    return out;
}

std::string GamepadAndTouch(Layout layout) {
    std::string out = "Game controller:\n";
    Row(out, "Right / left trigger", "drive forward; brake, then reverse", layout);
    Row(out, "Left stick", "steer; walk", layout);
    // A binding with an empty meaning gets no line.
    for (const PadBinding& b : kPadBindings)
        if (!b.meaning.empty()) Row(out, b.name, b.meaning, layout);
    out += "Touch screen (or --touch):\n";
    std::string pads;
    for (const TouchControls::Layout& l : TouchControls::kLayout) {
        if (!pads.empty()) pads += ", ";
        pads += l.label;
    }
    Row(out, pads, "steer, pedals and the door; tap buttons as they are", layout);
    return out;
}

}  // namespace

std::string ControlsReference() {
    return Keyboard(Layout::Columns) + GamepadAndTouch(Layout::Columns);
}

std::string KeyboardControlsReference() {
    return Keyboard(Layout::Colon);
}

std::string GamepadAndTouchControlsReference() {
    return GamepadAndTouch(Layout::Colon);
}

}  // namespace citydrive
