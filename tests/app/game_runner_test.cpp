#include "app/game_runner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

/// A small scene: a start button that counts presses and shows them, a locked button, a player and a garage.
/// Holding W moves the player forward one unit per second of scaled time.
class Walker : public Component {
  public:
    void Update() override {
        if (Input::Current().GetKey(Key::W)) transform().Translate({0, 0, Time::deltaTime()});
    }
};

void BuildScene(Engine& engine) {
    engine.ChangeScene(std::make_unique<Scene>(engine, "TestCity", 1));
    Scene& scene = engine.activeScene();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    GameObject& start = scene.CreateObject("Start", &canvas.transform());
    start.SetId("startBtn");
    start.AddComponent<RectTransform>();
    Text& count = start.AddComponent<Text>();
    count.text = "0";
    start.AddComponent<Button>().onClick.AddListener(
        [&count] { count.text = std::to_string(std::stoi(count.text) + 1); });
    GameObject& locked = scene.CreateObject("Locked", &canvas.transform());
    locked.SetId("lockedBtn");
    locked.AddComponent<RectTransform>();
    locked.AddComponent<Button>().interactable = false;
    GameObject& player = scene.CreateObject("Player");
    player.SetId("player");
    player.SetTag("Player");
    player.AddComponent<Walker>();
    GameObject& garage = scene.CreateObject("Garage");
    garage.SetId("garage");
    garage.transform().SetPosition({10, 0, 5});
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetId("hidden");
    hidden.SetActive(false);
}

class Runner : public ::testing::Test {
  protected:
    RunOptions Options(const std::string& script) {
        WriteFileBytes(dir_ / "script.json", script);
        RunOptions o;
        o.memoryPrefs = true;
        o.headless = true;
        o.seed = 7;
        o.echoLog = false;
        o.scriptPath = dir_ / "script.json";
        o.sceneBuilder = BuildScene;
        return o;
    }
    TempDir dir_;
    std::ostringstream err_;
};

TEST_F(Runner, ScriptClicksTeleportsAndKeysReachTheGame) {
    GameRunner runner(Options(R"([{"click": "#startBtn"}, {"wait": 0.1}, {"click": "#startBtn"},
        {"click": "#lockedBtn"}, {"click": "#missing"}, {"click": "#hidden"}, {"click": "#garage"},
        {"teleport": "#garage"}, {"hold": "W", "for": 1}, {"teleport": [1, 2, 3]}, {"wait": 0.5}])"),
                      err_);
    std::string error;
    ASSERT_TRUE(runner.Start(error)) << error;
    EXPECT_EQ(runner.RunHeadless(), 0) << err_.str();
    Engine& engine = runner.engine();
    EXPECT_EQ(engine.activeScene().FindById("startBtn")->GetComponent<Text>()->text, "2");
    for (const char* line : {"Script step [3]: click #lockedBtn refused: it is not interactable",
                             "Script step [4]: click #missing refused: there is no such object",
                             "Script step [5]: click #hidden refused: it is not visible",
                             "Script step [6]: click #garage refused: it has no Button"})
        EXPECT_TRUE(engine.log().Contains(line, LogLevel::Warning)) << line;
    const Vec3 p = engine.activeScene().FindById("player")->transform().position();
    EXPECT_EQ(p, Vec3(1, 2, 3));
    // 0.1 + 1 + 0.5 seconds of frames; a headless script run ends with its last step.
    EXPECT_EQ(runner.framesRun(), 6 + 60 + 30);
}

TEST_F(Runner, HeldKeysMoveThePlayerAndFocusLossStopsTime) {
    GameRunner runner(Options(R"([{"hold": "W", "for": 1}, {"focus": false}, {"hold": "W", "for": 1},
                                  {"focus": true}, {"hold": "W", "for": 0.5}])"),
                      err_);
    std::string error;
    ASSERT_TRUE(runner.Start(error)) << error;
    runner.RunHeadless();
    const Vec3 p = runner.engine().activeScene().FindById("player")->transform().position();
    EXPECT_NEAR(p.z, 1.5f, 1e-3f);
    EXPECT_EQ(runner.engine().time().scale(), 1.0f);
}

TEST_F(Runner, ABadScriptStopsTheRunBeforeItStarts) {
    GameRunner runner(Options(R"([{"wait": 1}, {"hold": "Q"}])"), err_);
    std::string error;
    EXPECT_FALSE(runner.Start(error));
    EXPECT_NE(error.find("script.json: step [1]: a hold step needs \"for\""), std::string::npos) << error;
}

TEST_F(Runner, TheSnapshotHasEveryPartAndARecordingReplaysToTheSameOne) {
    RunOptions first = Options(R"([{"hold": "W", "for": 0.25}, {"click": "#startBtn"}, {"press": "E"},
        {"hold": ["W", "A"], "for": 0.1}, {"click": "#lockedBtn"}, {"focus": false}, {"wait": 0.2},
        {"focus": true}, {"teleport": [4, 0, 4]}, {"wait": 0.05}, {"quit": true}])");
    first.dumpPath = dir_ / "first.json";
    first.recordPath = dir_ / "recording.json";
    {
        GameRunner runner(first, err_);
        std::string error;
        ASSERT_TRUE(runner.Start(error)) << error;
        ASSERT_EQ(runner.RunHeadless(), 0) << err_.str();
    }
    const nlohmann::json dump = nlohmann::json::parse(ReadFileBytes(dir_ / "first.json"));
    EXPECT_EQ(dump.at("scene"), "TestCity");
    EXPECT_EQ(dump.at("texts"),
              nlohmann::json::parse(R"([{"id": "startBtn", "name": "Start", "text": "1"}])"));
    EXPECT_EQ(dump.at("objects"), nlohmann::json::parse(R"(["startBtn", "lockedBtn", "player", "garage"])"));
    EXPECT_TRUE(dump.at("hub").is_null());
    EXPECT_EQ(dump.at("timeScale"), 1.0);
    EXPECT_TRUE(dump.at("save").is_null());
    EXPECT_EQ(dump.at("log").at(0).at("text"), "Random seed 7");

    RunOptions replay = Options(ReadFileBytes(dir_ / "recording.json"));
    replay.scriptPath = dir_ / "recording.json";
    replay.dumpPath = dir_ / "replay.json";
    {
        GameRunner runner(replay, err_);
        std::string error;
        ASSERT_TRUE(runner.Start(error)) << error;
        ASSERT_EQ(runner.RunHeadless(), 0) << err_.str();
    }
    EXPECT_EQ(ReadFileBytes(dir_ / "replay.json"), ReadFileBytes(dir_ / "first.json"))
        << ReadFileBytes(dir_ / "recording.json");
}

}  // namespace
}  // namespace citydrive
