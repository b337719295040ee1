/*
 * Builds the bytes of a WAV file in two parts, a header and the samples that follow it, both
 * written low byte first whatever the machine's own byte order.
 */
#include "app/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace citydrive {

namespace {

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

}  // namespace

std::string WavFile::StereoHeader(uint32_t dataBytes, int sampleRate) {
    constexpr uint16_t kChannels = 2, kBits = 16;
    std::string out;
    out.reserve(kHeaderBytes);
    out += "RIFF";
    // Counts all that follows this field: the 44-byte header less its first 8 bytes, plus the
    // samples.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    // Bytes per second: at 44100 Hz, 44100 * 2 * 16 / 8 = 176400.
    PutU32(out, static_cast<uint32_t>(sampleRate) * kChannels * kBits / 8);
    PutU16(out, kChannels * kBits / 8);
    PutU16(out, kBits);
    out += "data";
    PutU32(out, dataBytes);
    return out;
}

std::string WavFile::Pcm16(const float* interleaved, size_t count) {
    std::string out;
    out.reserve(count * sizeof(int16_t));
    for (size_t i = 0; i < count; ++i) {
        const float s = interleaved[i];
        // Infinities become silence too, not full volume; this also keeps lround's input in range.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends within int16_t: -1 gives -32767, stored as the bytes 01
        // 80.
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0f))));
    }
    return out;
}

}  // namespace citydrive
