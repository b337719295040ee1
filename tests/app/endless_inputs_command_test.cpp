// The command handed inputs that never end or mean nothing: a FIFO nobody writes (or reads) in place of a
// file, a consent file of gigabytes, numbers that are not numbers, a setting the game ignores. Each ends at
// once with a message that names what is wrong, or is ignored without changing anything.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_image.h>

#include <string>
#include <vector>

#include "app_test_support.h"

namespace citydrive::testing {
namespace {

std::vector<std::string> WithStore(std::vector<std::string> args, const TempDir& dir) {
    args.push_back("--prefs");
    args.push_back(dir / "prefs.db");
    return args;
}

struct FifoCase {
    const char* name;
    std::vector<std::string> args;  ///< "FIFO" stands for the pipe's path
    const char* message;
};

TEST(EndlessInputsCommand, AFifoInPlaceOfAFileIsRefusedInsteadOfWaitedOn) {
    const FifoCase cases[] = {
        {"script", {"play", "--headless", "--script", "FIFO"}, "is a pipe (FIFO), not a regular file"},
        {"save import", {"save", "import", "FIFO"}, "is a pipe (FIFO), not a regular file"},
        {"dump",
         {"play", "--headless", "--seconds", "0.1", "--dump", "FIFO"},
         "is a pipe (FIFO) that nothing reads"},
        {"audio script",
         {"audio", "--out", "OUT", "--script", "FIFO"},
         "is a pipe (FIFO), not a regular file"},
    };
    for (const FifoCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string fifo = dir / "pipe";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::vector<std::string> args;
        for (const std::string& a : c.args)
            args.push_back(a == "FIFO" ? fifo : a == "OUT" ? dir / "o.wav" : a);
        // A run that waits on the pipe is stopped by the timeout and fails here.
        const CommandResult r = RunBinary(WithStore(args, dir), dir, {}, 30);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find(fifo), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(EndlessInputsCommand, ASixGibibyteConsentFileBesideTheStoreIsNotReadAndTheGamePlays) {
    TempDir dir;
    const std::string consent = dir / "ads-consent";
    WriteFileBytes(consent, "");
    ASSERT_EQ(::truncate(consent.c_str(), 6LL << 30), 0);  // sparse: no room taken
    const CommandResult r =
        RunBinary(WithStore({"play", "--headless", "--seconds", "0.5"}, dir), dir, {}, 60);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("ads consent: '" + consent + "' is larger than 4096 bytes"), std::string::npos)
        << r.err;
}

TEST(EndlessInputsCommand, NumbersThatAreNotFiniteAreRefusedByEveryNumericOption) {
    TempDir dir;
    const std::vector<std::vector<std::string>> lines = {
        {"audio", "--out", dir / "a.wav", "--seconds", "X"},
        {"play", "--headless", "--seconds", "X"},
        {"demo", "--headless", "--speed", "X"},
        {"demo", "--headless", "--minutes", "X"},
    };
    for (const char* number : {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e999"}) {
        for (std::vector<std::string> line : lines) {
            for (std::string& word : line)
                if (word == "X") word = number;
            SCOPED_TRACE(line[0] + " " + line[line.size() - 2] + " " + number);
            const CommandResult r = RunInProcess(WithStore(line, dir));
            EXPECT_EQ(r.code, 2) << r.err;
            EXPECT_NE(r.err.find("a number is needed (got \"" + std::string(number) + "\")"),
                      std::string::npos)
                << r.err;
        }
    }
    EXPECT_FALSE(::access((dir / "a.wav").c_str(), F_OK) == 0) << "nothing was written";
    // Finite numbers out of range say the range.
    const CommandResult r = RunInProcess(WithStore({"demo", "--headless", "--speed", "1000"}, dir));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("1000 is not from 0.01 to 100"), std::string::npos) << r.err;
}

/// The bytes of `path`'s picture as decoded pixels, or empty when it cannot be read.
std::string Pixels(const std::string& path) {
    SDL_Surface* picture = IMG_Load(path.c_str());
    if (!picture) return {};
    std::string pixels(static_cast<const char*>(picture->pixels),
                       static_cast<size_t>(picture->pitch) * static_cast<size_t>(picture->h));
    SDL_FreeSurface(picture);
    return pixels;
}

TEST(EndlessInputsCommand, ASampleCountTheGameIgnoresLeavesThePictureAsItIsWithout) {
    TempDir dir;
    const auto shoot = [&](const std::string& name, const std::vector<std::string>& env) {
        const std::string out = dir / (name + ".png");
        const CommandResult r =
            RunBinary({"screenshot", "--scene-file", CITYDRIVE_TEST_DATA "/app/street.json", "--out", out,
                       "--frames", "2", "--size", "160x120"},
                      dir, env);
        EXPECT_EQ(r.code, 0) << r.err;
        return std::pair{Pixels(out), r.err};
    };
    const auto [plain, plainLog] = shoot("plain", {"env", "-u", "CITYDRIVE_SAMPLES"});
    if (plainLog.find("3D") != std::string::npos && plainLog.find("flat") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context here: " << plainLog;
    const auto [ignored, ignoredLog] = shoot("ignored", {"CITYDRIVE_SAMPLES=garbage"});
    const auto [one, oneLog] = shoot("one", {"CITYDRIVE_SAMPLES=1"});
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(ignoredLog.find("CITYDRIVE_SAMPLES=garbage is not 1 or 4 and is ignored"), std::string::npos)
        << ignoredLog;
    EXPECT_EQ(ignored, plain) << "an ignored setting changed the picture";
    EXPECT_NE(one, plain) << "one sample a pixel draws other edges than four (the fixture has edges)";
}

}  // namespace
}  // namespace citydrive::testing
