#pragma once
#include <cstdint>
#include <string>

namespace citydrive {

/// A 16-bit PCM WAV file of stereo sound. Its sizes are 32-bit: it holds at most kMaxStereoFrames frames
/// (a little over six hours at 44100 Hz).
class WavFile {
  public:
    static constexpr uint32_t kHeaderBytes = 44;
    static constexpr uint64_t kMaxStereoFrames = (0xFFFFFFFFull - kHeaderBytes) / 4;

    /// The 44-byte header of a file whose samples take `dataBytes`.
    static std::string StereoHeader(uint32_t dataBytes, int sampleRate);
    /// Interleaved stereo float samples (-1..1, clipped beyond, NaN as silence) as 16-bit PCM.
    static std::string Pcm16(const float* interleaved, size_t count);
};

}  // namespace citydrive
