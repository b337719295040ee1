#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace citydrive {

struct RunOptions;

/// What `citydrive screenshot` pictures.
struct ScreenshotOptions {
    std::string outPath;     ///< PNG file to write
    int frames = 60;         ///< frames run before the picture (without a script)
    std::string scriptPath;  ///< input script played first; the picture is taken when it ends
    std::string camera;      ///< "top" or "chase"; empty: the view kept in the preference store
    int width = 1280;        ///< picture size, pixels
    int height = 720;
    bool flat = false;          ///< the flat 2D view instead of the 3D one
    std::optional<float> hour;  ///< the hour of the day to picture (0 <= hour < 24); none: the game's clock
};

/// `citydrive screenshot`: runs the game headless (`frames` frames, or through a script) and writes the last
/// frame as a PNG, drawn in 3D on an offscreen OpenGL ES context (the flat view when none can be had, with
/// one line saying so). Needs no display. Returns the exit code.
int TakeScreenshot(RunOptions options, const ScreenshotOptions& shot, std::ostream& out, std::ostream& err);

}  // namespace citydrive
