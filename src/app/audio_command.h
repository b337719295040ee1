#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

struct RunOptions;

/// The scene a recording starts in unless `--scene` names another: the city, where the game is heard. The
/// first scene of the build list, the splash, makes no sound while it waits for the consent answers.
inline constexpr const char* kAudioFirstScene = "City";

/// `citydrive audio`: runs the game headless (with a script, for `seconds`, or both: whichever ends first)
/// and writes what the mixer would have played as a stereo WAV file at `outPath`. Needs no audio device.
/// The output is written whole or not at all and is never one of the preference store's files. Returns the
/// exit code.
int RenderAudio(RunOptions options, const std::string& outPath, std::ostream& out, std::ostream& err);

}  // namespace citydrive
