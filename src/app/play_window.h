#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

class GameRunner;

/// Whether a window can be opened here (a display, or SDL's offscreen or dummy driver); the reason when not.
/// Leaves SDL's video started for RunInWindow.
bool WindowCanOpen(std::string& why);

/// Plays a started run in a resizable window until it ends (window closed, the game quits, a script's quit):
/// the engine's 1/60 s frames paced to the clock, the canvas scaled and letterboxed into the window,
/// keyboard and mouse fed to the game, sounds played. Returns the exit code.
int RunInWindow(GameRunner& runner, std::ostream& err);

}  // namespace citydrive
