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
    /// The 3D view the player chose, "top" (top-down, the default) or "chase"; the front end follows it
    /// every frame
    std::string cameraView = "top";
    /// Name of the platform the game runs on; "Linux" by default, "Headless" for the headless runner
    std::string platform = "Linux";
    /// The developer tools that erase stored data (Ctrl+Shift+D, the preference reset) may work in this run:
    /// set only by `citydrive play --developer-tools` in a build that has the tools. Default false, so no
    /// run a player starts (`make run` included) reaches them
    bool developerTools = false;

    /// Asks the front end to end the run after the current frame.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    /// Width of the screen in pixels: the resolution the game is drawn at; 1280 by default
    int32_t ScreenWidth() const { return screenWidth_; }
    /// Height of the screen in pixels; 720 by default
    int32_t ScreenHeight() const { return screenHeight_; }
    /// Sets the screen resolution the game is drawn at; sizes below 1 pixel are refused (false, nothing
    /// changes). From then on the screen size no longer follows the display.
    bool SetResolution(int32_t width, int32_t height);

    /// The display the front end shows the game on, in pixels (1280 x 720 until a front end says otherwise).
    /// Until the game sets a resolution of its own, the screen size is the display's.
    void SetDisplaySize(int32_t width, int32_t height);
    int32_t DisplayWidth() const { return displayWidth_; }
    int32_t DisplayHeight() const { return displayHeight_; }

    /// Share of the output's pixels the world is drawn at, across and down: the screen resolution over the
    /// display's, at most 1 (a resolution above the display's draws at full size). The front end draws the
    /// world at this scale and stretches it over the output; the UI keeps the output's own pixels.
    float RenderScaleX() const { return Share(screenWidth_, displayWidth_); }
    float RenderScaleY() const { return Share(screenHeight_, displayHeight_); }

  private:
    static float Share(int32_t part, int32_t whole);

    bool quitRequested_ = false;
    bool resolutionSet_ = false;
    int32_t screenWidth_ = 1280;
    int32_t screenHeight_ = 720;
    int32_t displayWidth_ = 1280;
    int32_t displayHeight_ = 720;
};

}  // namespace citydrive
