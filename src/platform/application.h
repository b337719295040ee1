#pragma once
#include <cstdint>
#include <string>

namespace citydrive {

/// The running application as the game sees it: quitting, frame rate and screen size. The front end reads
/// it every frame and acts on it.
class Application {
  public:
    /// Frames per second the front end aims for; -1 (or any value below 1) is the platform default
    int32_t targetFrameRate = -1;
    /// The window fills the screen; the front end follows it every frame. Default false (a window)
    bool fullScreen = false;
    /// Name of the platform the game runs on; "Linux" by default, "Headless" for the headless runner
    std::string platform = "Linux";

    /// Asks the front end to end the run after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Width of the screen in pixels; 1280 by default
    int32_t ScreenWidth() const { return screenWidth_; }
    /// Height of the screen in pixels; 720 by default
    int32_t ScreenHeight() const { return screenHeight_; }
    /// Sets the screen size; sizes below 1 pixel are refused (false, nothing changes).
    bool SetResolution(int32_t width, int32_t height);

  private:
    bool quitRequested_ = false;
    int32_t screenWidth_ = 1280;
    int32_t screenHeight_ = 720;
};

}  // namespace citydrive
