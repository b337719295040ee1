#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

struct RunOptions;

/// `citydrive screenshot`: runs `frames` headless frames of the game and writes the last one as a PNG of the
/// reference canvas (1280x720). Needs no display. Returns the exit code.
int TakeScreenshot(RunOptions options, const std::string& outPath, int frames, std::ostream& out,
                   std::ostream& err);

}  // namespace citydrive
