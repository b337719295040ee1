#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app_test_support.h"

namespace citydrive::testing {
namespace {

const std::string kStreet = CITYDRIVE_TEST_DATA "/app/street.json";

nlohmann::json Dump(const TempDir& dir) {
    return nlohmann::json::parse(ReadFileBytes(dir / "dump.json"));
}

bool Has(const nlohmann::json& list, const std::string& id) {
    for (const auto& v : list)
        if (v == id) return true;
    return false;
}

TEST(PlayHeadless, TheBackKeyAndAClickOnTheSceneFilesButtonsPauseTheGame) {
    for (const char* script : {R"([{"wait": 0.2}, {"press": "Escape"}, {"wait": 0.1}])",
                               R"([{"wait": 0.2}, {"click": "#pauseBtn"}, {"wait": 0.1}, {"quit": true}])"}) {
        SCOPED_TRACE(script);
        TempDir dir;
        WriteFileBytes(dir / "script.json", script);
        const CommandResult r =
            RunBinary({"play", "--headless", "--scene-file", kStreet, "--prefs", dir / "prefs.db", "--seed",
                       "3", "--script", dir / "script.json", "--dump", dir / "dump.json"},
                      dir);
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json dump = Dump(dir);
        EXPECT_EQ(dump.at("scene"), "street");
        EXPECT_EQ(dump.at("timeScale"), 0.0);
        EXPECT_TRUE(Has(dump.at("objects"), "pauseScreen")) << dump.at("objects");
        EXPECT_FALSE(Has(dump.at("objects"), "hud")) << dump.at("objects");
        EXPECT_EQ(dump.at("texts").back().at("text"), "PAUSED");
    }
}

TEST(PlayHeadless, ABadScriptIsReportedWithItsStepAndNothingRuns) {
    TempDir dir;
    WriteFileBytes(dir / "script.json", R"([{"wait": 1}, {"teleport": "garage"}])");
    const CommandResult r =
        RunBinary({"play", "--headless", "--scene-file", kStreet, "--prefs", dir / "prefs.db", "--script",
                   dir / "script.json", "--dump", dir / "dump.json"},
                  dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("step [1]: \"teleport\" takes an object reference \"#id\""), std::string::npos)
        << r.err;
    EXPECT_EQ(FileMode(dir / "dump.json"), 0u);
}

TEST(PlayHeadless, ASceneFileWithProblemsIsRefusedWithItsPath) {
    TempDir dir;
    WriteFileBytes(dir / "broken.json",
                   R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    const CommandResult r = RunBinary(
        {"play", "--headless", "--scene-file", dir / "broken.json", "--prefs", dir / "prefs.db"}, dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("objects[0].components[0]"), std::string::npos) << r.err;
}

TEST(SceneCheck, PrintsOkOrEveryProblemWithFileAndPath) {
    TempDir dir;
    WriteFileBytes(dir / "broken.json",
                   R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    CommandResult r = RunInProcess({"scene", "check", kStreet});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, kStreet + ": ok\n");
    r = RunInProcess({"scene", "check", kStreet, dir / "broken.json", dir / "missing.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(kStreet + ": ok"), std::string::npos);
    EXPECT_NE(r.err.find("broken.json: objects[0].components[0]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;
}

TEST(PlayWindow, AScriptPlaysInAWindowUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    WriteFileBytes(dir / "script.json",
                   R"([{"wait": 0.3}, {"click": "#pauseBtn"}, {"wait": 0.1}, {"quit": true}])");
    const CommandResult r =
        RunBinary({"play", "--scene-file", kStreet, "--prefs", dir / "prefs.db", "--script",
                   dir / "script.json", "--dump", dir / "dump.json", "--record", dir / "recording.json"},
                  // The X and D-Bus client libraries keep a few allocations until exit, which a sanitizer
                  // build would report as leaks of ours; the headless tests check our own leaks.
                  dir,
                  {"env", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", "ASAN_OPTIONS=detect_leaks=0",
                   "SDL_AUDIODRIVER=dummy", "xvfb-run", "-a"});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json dump = Dump(dir);
    EXPECT_EQ(dump.at("timeScale"), 0.0);
    EXPECT_TRUE(Has(dump.at("objects"), "pauseScreen"));
    EXPECT_EQ(
        nlohmann::json::parse(ReadFileBytes(dir / "recording.json")),
        nlohmann::json::parse(R"([{"wait": 0.3}, {"click": "#pauseBtn"}, {"wait": 0.1}, {"quit": true}])"));
}

}  // namespace
}  // namespace citydrive::testing
