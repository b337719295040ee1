#pragma once
#include <string>
#include <vector>

namespace citydrive {

/// The bytes of a 16-bit PCM WAV file of interleaved stereo float samples (-1..1, clipped beyond).
/// Empty when there are too many samples for the format's 32-bit sizes.
std::string StereoWavBytes(const std::vector<float>& interleaved, int sampleRate);

}  // namespace citydrive
