#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

struct RunOptions;

/// The longest recording, in seconds: six hours, within what a WAV file's 32-bit sizes can hold.
constexpr double kMaxAudioSeconds = 6 * 3600.0;

/// The scene a recording starts in unless `--scene` names another: the city, where the game is heard. The
/// first scene of the build list, the splash, makes no sound while it waits for the consent answers.
inline constexpr const char* kAudioFirstScene = "City";

/// `citydrive audio`: runs the game headless (with a script, for `seconds`, or both: whichever ends first)
/// and writes what the mixer would have played as a stereo WAV file at `outPath`. Needs no audio device.
/// The samples are written to the file as they are made, never all held in memory; the output is put in
/// place whole or not at all and is never one of the preference store's files. A script longer than
/// kMaxAudioSeconds is refused before the run. Returns the exit code.
int RenderAudio(RunOptions options, const std::string& outPath, std::ostream& out, std::ostream& err);

}  // namespace citydrive
