#pragma once
// The game controllers plugged in while the window plays, through SDL's game-controller interface (every
// pad SDL knows is laid out as one standard pad). Pads may come and go at any time: a pad pulled out lets go
// of everything it held, so the car never drives on by itself.
#include <SDL.h>

#include <map>

namespace citydrive {

class GamepadMapping;

class Gamepads {
  public:
    /// Starts SDL's controller support and opens the pads already plugged in; false (and no pads) when it
    /// cannot start.
    bool Start();
    ~Gamepads();

    /// Feeds one SDL event; true when it was a controller's.
    bool Feed(const SDL_Event& e, GamepadMapping& mapping);

  private:
    void Open(int deviceIndex);
    std::map<SDL_JoystickID, SDL_GameController*> open_;
    bool started_ = false;
};

}  // namespace citydrive
