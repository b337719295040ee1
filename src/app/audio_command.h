#pragma once
#include <iosfwd>
#include <string>

namespace citydrive {

struct RunOptions;

/// `citydrive audio`: runs the game headless (with a script, for `seconds`, or both: whichever ends first)
/// and writes what the mixer would have played as a stereo WAV file at `outPath`. Needs no audio device.
/// The output may not be the preference store or a file beside it that belongs to it. Returns the exit code.
int RenderAudio(RunOptions options, const std::string& outPath, std::ostream& out, std::ostream& err);

/// True when writing `outPath` would overwrite the preference store at `prefsPath` (the player's own when
/// empty) or one of its companion files.
bool OutputHitsPreferenceStore(const std::string& outPath, const std::string& prefsPath);

}  // namespace citydrive
