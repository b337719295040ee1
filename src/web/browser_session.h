#pragma once
// The game in a browser page: one thread, driven by the browser's frame callback. The page calls the game
// once per display frame (requestAnimationFrame, through emscripten's main loop); each call is one pass of
// the window's loop (events, the engine frames due, one present), so nothing ever blocks the page.
//
// Around the pass the session keeps the canvas at the pixel density chosen for the device, tells the page
// after every pass (the page saves the store when it changed), and answers the page's hooks: the snapshot
// of `play --dump`, focus and visibility, the back gesture.
#include <memory>

namespace citydrive {

class GameRunner;
class PlaySession;

class BrowserSession {
  public:
    /// Takes over the open window: starts the frame callback and does not return (emscripten leaves the
    /// caller's stack as it is, so the run's objects live on while the page plays).
    static int Drive(std::unique_ptr<PlaySession> session, GameRunner& runner);
    /// The run being played, or null before it starts and after it ends.
    static GameRunner* Runner();
};

}  // namespace citydrive
