// `citydrive audio`: a headless run written out as the stereo WAV the mixer would have played.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"
#include "state/sound_settings.h"

namespace citydrive {
namespace {

using testing::ReadFileBytes;
using testing::RunInProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// The parts of a WAV file the tests look at. Samples are interleaved left, right, so a stereo file
// has samples.size() / 2 frames. The zero defaults are what a file too short for a header gives
// back.
struct Wav {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

// Copies the bytes instead of casting the pointer, because a header field need not be aligned for
// its type. The bytes are taken in the machine's own order, which matches WAV's little-endian
// fields on a little-endian machine. The caller makes sure that `at` + 4 lies within `b`.
uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t U16(const std::string& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// Expects the plain 44-byte header, with the format fields at fixed offsets and "data" at 36, so
// an extra chunk before the samples fails the checks. GoogleTest's ASSERT macros need a void
// function, hence EXPECT followed by an explicit return for a short file.
Wav ReadWav(const std::string& path) {
    const std::string b = ReadFileBytes(path);
    Wav w;
    EXPECT_GE(b.size(), 44u);
    if (b.size() < 44) return w;
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    // The RIFF size leaves out the 8 bytes of the tag and of the size field itself.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    w.channels = U16(b, 22);
    w.rate = U32(b, 24);
    w.bits = U16(b, 34);
    EXPECT_EQ(b.substr(36, 4), "data");
    const uint32_t bytes = U32(b, 40);
    EXPECT_EQ(bytes, b.size() - 44);
    w.samples.resize(bytes / 2);
    std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    return w;
}

// Only waits and holds take time: 0.3 + 2.0 + 2.0 + 0.5 + 0.5 = 5.3 s. Changing a step here
// changes the length the first test expects.
const char* kDriveScript = R"([
  {"teleport": "#car1"}, {"wait": 0.3}, {"press": "E"}, {"wait": 2.0},
  {"hold": "W", "for": 2.0}, {"hold": "H", "for": 0.5}, {"wait": 0.5}
])";

TEST(AudioCommand, WritesADriveAsAStereoWavOfItsLength) {
    TempDir dir;
    WriteFileBytes(dir / "drive.json", kDriveScript);
    const auto r = RunInProcess({"audio", "--out", dir / "drive.wav", "--scene", "City", "--script",
                                 dir / "drive.json", "--prefs", dir / "p.db"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("wrote " + (dir / "drive.wav")), std::string::npos) << r.out;
    const Wav w = ReadWav(dir / "drive.wav");
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 44100u);
    EXPECT_EQ(w.bits, 16);
    // The script's 5.3 s and a quarter of a second of the sounds dying away.
    EXPECT_NEAR(static_cast<double>(w.samples.size()) / 2.0 / 44100.0, 5.55, 0.1);
    // Counts samples of both channels, so 10000 of them are about 5000 frames, or 0.11 s of
    // clearly audible sound.
    int loud = 0;
    for (int16_t s : w.samples) loud += std::abs(s) > 1000;
    EXPECT_GT(loud, 10000) << "the engine and the horn are heard";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << "no temporary file is left";
}

TEST(AudioCommand, AStoredVolumeOfZeroWritesSilence) {
    TempDir dir;
    {
        // The inner scope destroys the store before the command opens the same database file.
        SqlitePreferenceStore store(dir / "p.db");
        store.SetFloat(SoundSettings::kMasterVolumeKey, 0.0f);
    }
    WriteFileBytes(dir / "drive.json", kDriveScript);
    const auto r = RunInProcess({"audio", "--out", dir / "quiet.wav", "--scene", "City", "--script",
                                 dir / "drive.json", "--prefs", dir / "p.db"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Wav w = ReadWav(dir / "quiet.wav");
    // An empty recording would pass the loop below without a single check.
    ASSERT_FALSE(w.samples.empty());
    // ASSERT stops at the first sound; EXPECT could report hundreds of thousands of failures, one
    // for each sample.
    for (int16_t s : w.samples) ASSERT_EQ(s, 0);
    EXPECT_NE(r.out.find("silent"), std::string::npos) << r.out;
}

TEST(AudioCommand, WithoutASceneItRecordsTheCityNotTheSilentSplash) {
    TempDir dir;
    const auto r =
        RunInProcess({"audio", "--out", dir / "city.wav", "--seconds", "3", "--prefs", dir / "p.db"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("frames of City"), std::string::npos) << r.out;
    // The silent run above must print this word, so its absence here shows that the command tells
    // the two cases apart.
    EXPECT_EQ(r.out.find("silent"), std::string::npos) << r.out;
    const Wav w = ReadWav(dir / "city.wav");
    int heard = 0;
    for (int16_t s : w.samples) heard += s != 0;
    EXPECT_GT(heard, 1000) << "the city's traffic is heard on a fresh store";
    const auto help = RunInProcess({"audio", "--help"});
    EXPECT_NE(help.out.find("default: City"), std::string::npos) << help.out;
}

TEST(AudioCommand, AnOutputThatCannotBeWrittenIsAnErrorNamingIt) {
    TempDir dir;
    // The folders are never created, so the output file cannot be opened.
    const std::string out = dir / "missing/folder/a.wav";
    const auto r = RunInProcess({"audio", "--out", out, "--seconds", "0.1", "--prefs", dir / "p.db"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(out), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(AudioCommand, AScriptLongerThanAWavFileCanHoldIsRefusedBeforeTheRun) {
    TempDir dir;
    const std::string out = dir / "day.wav";
    WriteFileBytes(dir / "day.json", R"([{"wait": 86400}])");
    // An earlier file at the output path lets the test see that a refused run leaves it untouched.
    WriteFileBytes(out, "the older recording");
    // Run as a separate process with a 30 s limit: if the script were played instead of refused,
    // `timeout` would end it with code 124, not 1. At 44100 frames of 4 bytes a second, 24 h would
    // be about 15.2 GB, beyond a 32-bit size field, while 6 h is about 3.8 GB and fits.
    const auto r = testing::RunBinary(
        {"audio", "--out", out, "--script", dir / "day.json", "--prefs", dir / "p.db"}, dir, {}, 30);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("runs 24 h 00 min; a recording is at most 6 h 00 min long"), std::string::npos)
        << r.err;
    EXPECT_EQ(ReadFileBytes(out), "the older recording");
    // One that ends with a quit step within the limit is recorded.
    WriteFileBytes(dir / "short.json", R"([{"wait": 0.5}, {"quit": true}, {"wait": 86400}])");
    const auto shorter =
        RunInProcess({"audio", "--out", out, "--script", dir / "short.json", "--prefs", dir / "p.db"});
    EXPECT_EQ(shorter.code, 0) << shorter.err;
}

TEST(AudioCommand, ALongRecordingIsWrittenAsItIsMadeNotHeldInMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit below";
#else
    // Twenty minutes of stereo floats are 420 MB; the game itself needs well under 200 MB of address space.
    // The splash is quiet and quick to run: what is measured is the recording, not the game.
    TempDir dir;
    const std::string out = dir / "long.wav";
    // The `prlimit` words go in front of `timeout`, and the address space limit is inherited from
    // there by the binary. It needs a process of its own, as the limit would otherwise hold for
    // the whole test program.
    const auto r = testing::RunBinary(
        {"audio", "--out", out, "--scene", "Splash", "--seconds", "1200", "--prefs", dir / "p.db"}, dir,
        {"prlimit", "--as=200000000"}, 120);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = ReadFileBytes(out);
    // 52,920,000 frames for the 1200 s plus 11,025 for the closing quarter second make 52,931,025.
    // At 4 bytes each, with the header, the file is 211,724,144 bytes, so even the finished 16-bit
    // samples would not fit under the limit if held in memory.
    const size_t sampleFrames = 1200 * 44100 + 44100 / 4;
    EXPECT_EQ(bytes.size(), 44 + 4 * sampleFrames);
    // Both size fields must agree with the finished file, although the samples are written while
    // the run is still going on.
    EXPECT_EQ(U32(bytes, 40), 4 * sampleFrames);
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_EQ(left, 0u) << "the temporary file was put in place";
#endif
}

}  // namespace
}  // namespace citydrive
