#pragma once
#include <iosfwd>
#include <memory>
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

/// An open window and its frame loop, run one pass at a time.
class PlaySession {
  public:
    virtual ~PlaySession() = default;
    /// Opens the window for a started run; null with the reason in `error`.
    static std::unique_ptr<PlaySession> Open(GameRunner& runner, std::ostream& err, std::string& error);
    /// One pass: the window's events, the engine frames due by the clock (none, one or a few), one present.
    /// False when the run is over.
    virtual bool Step() = 0;
    /// How long to wait before the next pass to keep the game's presentation rate.
    virtual double SecondsToNextStep() const = 0;
    /// Writes what the run's options ask for at the end; the exit code.
    virtual int Finish() = 0;
};

/// Where the host cannot block in a loop (a browser calls the page once per display frame), RunInWindow
/// hands the open session to a driver instead and returns what it returns.
using SessionDriver = int (*)(std::unique_ptr<PlaySession> session, GameRunner& runner);
void SetSessionDriver(SessionDriver driver);

}  // namespace citydrive
