#pragma once
#include <string>
#include <vector>

namespace citydrive {

/// Writes interleaved stereo float samples (-1..1) as a 16-bit PCM WAV file. The file is written beside
/// `path` under a temporary name and renamed over it only once every byte is on disk, so a failed or
/// interrupted write never leaves half a file where the old one was. False with the reason in `error`.
bool WriteStereoWav(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                    std::string& error);

}  // namespace citydrive
