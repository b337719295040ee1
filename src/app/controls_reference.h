#pragma once
#include <string>

namespace citydrive {

/// Every control of the game, keyboard, game controller and touch screen, as lines of text: what
/// `citydrive --help` prints and what the settings screen shows. Written from the same tables the input code
/// uses, so it cannot drift from what the keys really do.
std::string ControlsReference();
/// The same for a screen, in two halves for two columns: the keyboard, then the controller and touch screen.
std::string KeyboardControlsReference();
std::string GamepadAndTouchControlsReference();

}  // namespace citydrive
