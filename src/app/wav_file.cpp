#include "app/wav_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include <unistd.h>

namespace citydrive {

namespace {

void PutU16(std::vector<unsigned char>& out, uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void PutU32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

void PutTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<unsigned char> Encode(const std::vector<float>& interleaved, int sampleRate) {
    constexpr uint16_t kChannels = 2, kBits = 16;
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * sizeof(int16_t));
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, kChannels);
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate) * kChannels * kBits / 8);
    PutU16(out, kChannels * kBits / 8);
    PutU16(out, kBits);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (float s : interleaved) {
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        const auto v = static_cast<int16_t>(std::lround(clamped * 32767.0f));
        PutU16(out, static_cast<uint16_t>(v));
    }
    return out;
}

}  // namespace

bool WriteStereoWav(const std::string& path, const std::vector<float>& interleaved, int sampleRate,
                    std::string& error) {
    // Far beyond anything the game renders; the header's sizes must fit in 32 bits.
    if (interleaved.size() > (std::numeric_limits<uint32_t>::max() - 64) / sizeof(int16_t)) {
        error = path + ": too much sound for one WAV file";
        return false;
    }
    const std::vector<unsigned char> bytes = Encode(interleaved, sampleRate);
    const std::string temp = path + ".partial-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (f == nullptr) {
        error = path + ": cannot write the WAV file: " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    const int savedErrno = errno;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        error = path + ": cannot write the WAV file: " + (ec ? ec.message() : std::strerror(savedErrno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace citydrive
