/*
 * Runs SceneChecker::Check on files written to a temporary folder and compares the returned
 * messages with the exact text expected; an empty list means the file passed. A scene file is
 * checked down to its templates, fields and listeners, a build list against the scene files beside
 * it. Checking must neither run a component nor disturb an engine that already exists. The last
 * test also hands its broken build lists to an engine, because the game has to log the same reason
 * the checker reports.
 */
#include "engine/scene_checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/scene_test_components.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::SceneEvents;

class SceneCheckerTest : public ::testing::Test {
  protected:
    // The event record outlives a single test, so entries left by an earlier one would break the
    // IsEmpty() check on it.
    void SetUp() override { SceneEvents().clear(); }
    std::string Write(const std::string& name, const std::string& text) {
        citydrive::testing::WriteFileBytes(dir / name, text);
        return dir / name;
    }
    citydrive::testing::TempDir dir;
};

TEST_F(SceneCheckerTest, AGoodFileHasNoProblemsAndNothingOfItRuns) {
    const std::string path = Write("City.json", R"({
      "templates": {"coin": {"components": [{"type": "SlRecorder"}]}},
      "objects": [
        {"id": "hub", "components": [{"type": "SlRecorder"}, {"type": "SlTarget"}]},
        {"template": "coin", "id": "coin1"},
        {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#hub:SlTarget", "method": "SetLevel", "arg": 2}]}}]}
      ]})");
    // This test creates no Engine, so the check has to work without one. Had the scene been run,
    // the SlRecorder on hub would have left an Awake entry in SceneEvents().
    EXPECT_THAT(SceneChecker::Check(path), IsEmpty());
    EXPECT_THAT(SceneEvents(), IsEmpty());
}

TEST_F(SceneCheckerTest, NamesTheFileAsGivenAndListsEveryProblem) {
    const std::string path = Write("City.json", R"({"objects": [
      {"id": "hub", "components": [{"type": "SlTarget"}]},
      {"components": [{"type": "Button", "fields": {"onClick": [{"target": "#hub:SlTarget", "method": "StartMission"}]}}]},
      {"components": [{"type": "SlRecorder", "fields": {"value": "ten"}}]}
    ]})");
    // ElementsAre compares order as well as text: problems come in file order, and indexes count
    // from 0, so the correct hub at objects[0] is not mentioned.
    EXPECT_THAT(
        SceneChecker::Check(path),
        ElementsAre(path +
                        ": objects[1].components[0].fields.onClick[0].method: SlTarget on \"hub\" (#hub) has "
                        "no operation \"StartMission\"; its operations are Ping, Fire, FireLater, SetLevel, "
                        "SetSpeed, SetFlag, SetLabel, SetObject, SetPeer",
                    path + ": objects[2].components[0].fields.value: expected a whole number, got \"ten\""));
    EXPECT_THAT(SceneChecker::Check(dir / "Missing.json"),
                ElementsAre(dir / "Missing.json" + ": cannot read the file: it does not exist"));
}

TEST_F(SceneCheckerTest, LeavesTheRunningEngineAsItWas) {
    Engine engine;
    const std::string path = Write("Bad.json", "{");
    EXPECT_EQ(SceneChecker::Check(path).size(), 1u);
    EXPECT_EQ(&Engine::Current(), &engine);
    EXPECT_EQ(engine.activeScene().name(), "Untitled");
}

TEST_F(SceneCheckerTest, ChecksABuildListAgainstTheScenesBesideIt) {
    Write("Splash.json", R"({"objects": []})");
    EXPECT_THAT(SceneChecker::Check(Write("build.json", R"(["Splash"])")), IsEmpty());
    // Replaces the valid list in the same folder, which holds only Splash.json. Entry 0 is
    // correct, so the messages start at [1].
    const std::string list = Write("build.json", R"(["Splash", "City", "Splash", "../x"])");
    EXPECT_THAT(
        SceneChecker::Check(list),
        ElementsAre(list + ": [1]: there is no scene file City.json next to it",
                    list + ": [2]: the scene \"Splash\" is listed twice",
                    list + ": [3]: expected a scene name of letters, digits, '_' and '-', got \"../x\""));
}

TEST_F(SceneCheckerTest, ABuildListThatIsNoListFileIsReportedNotFatal) {
    struct Case {
        std::string text;  ///< empty: build.json is a folder
        std::string message;
    };
    // 1e400 is beyond the range of a double (about 1.8e308) and starts at column 12, after ten
    // characters of list and a space. The last text is one byte over the limit, the smallest size
    // that must be refused.
    const Case cases[] = {
        {"", "cannot read the file: it is a folder, not a file"},
        {R"(["Splash", 1e400])", "malformed JSON at line 1, column 12: number overflow parsing '1e400'"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 16 levels at line 1"},
        {std::string(SceneManager::kMaxBuildListBytes + 1, ' '),
         "cannot read the file: it is larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        // Each case needs its own folder: build.json is a directory in the first case, and every
        // case leaves a Splash.json behind.
        citydrive::testing::TempDir folder;
        const std::string list = folder / "build.json";
        if (c.text.empty())
            std::filesystem::create_directory(list);
        else
            citydrive::testing::WriteFileBytes(list, c.text);
        EXPECT_THAT(SceneChecker::Check(list), ElementsAre(list + ": " + c.message));

        // The game falls back to the scenes of the folder, saying why.
        Engine engine;
        engine.sceneManager().SetSceneDirectory(folder.path());
        citydrive::testing::WriteFileBytes(folder / "Splash.json", R"({"objects": []})");
        // Only Splash is expected, so the fallback must not take build.json itself for a scene.
        EXPECT_THAT(engine.sceneManager().buildList(), ElementsAre("Splash"));
        EXPECT_TRUE(engine.log().Contains(c.message, LogLevel::Error)) << c.message;
    }
}

}  // namespace
}  // namespace citydrive
