/*
 * Plays JSON scripts through a headless GameRunner and checks what they leave behind: scene state,
 * log lines, frame counts, exit codes and JSON snapshots. Options writes the script into a
 * temporary folder and returns settings whose sceneBuilder is BuildScene, so runs start from the
 * same small scene. Start has to succeed before RunHeadless is called: Start refuses a bad script,
 * while RunHeadless plays a good one and returns the exit code. The expected numbers rest on 60
 * frames per second of script time and on the ids given in BuildScene.
 */
#include "app/game_runner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/models/audio_source.h"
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
        // The step is scaled by deltaTime, so a time scale of 0 stops the walk even while W is
        // held; sixty frames at scale 1 add up to about one unit of z.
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
    // These values are exact in binary, so the colour in a snapshot can be compared for equality
    // with parsed JSON.
    count.color = {1, 0.5f, 0.25f, 1};
    // The source sits on the canvas and not on the button, which is why a snapshot names "Canvas"
    // as the source of the click sound.
    auto& click = canvas.AddComponent<AudioSource>();
    // The captures refer to the components themselves, so the listener still works after this
    // function returns, as long as the scene keeps both of them. stoi needs a number to read,
    // hence the starting text "0".
    start.AddComponent<Button>().onClick.AddListener([&count, &click] {
        count.text = std::to_string(std::stoi(count.text) + 1);
        auto clip = std::make_shared<AudioClip>();
        clip->name = "click";
        click.PlayOneShot(clip);
    });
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
    garage.transform().SetRotation(YawDegrees(90));
    GameObject& hidden = scene.CreateObject("Hidden");
    hidden.SetId("hidden");
    // Inactive from the start: a click on it is refused as not visible, and a snapshot leaves it
    // out of "objects" but still lists it under "transforms" with active false.
    hidden.SetActive(false);
}

class Runner : public ::testing::Test {
  protected:
    // Writes to the same script.json on each call, so a second call in one test replaces the first
    // script; let the earlier runner start before asking for new options.
    RunOptions Options(const std::string& script) {
        WriteFileBytes(dir_ / "script.json", script);
        RunOptions o;
        o.memoryPrefs = true;
        o.headless = true;
        // The fixed seed keeps runs repeatable and shows up as the first log entry of a snapshot,
        // "Random seed 7".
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
    // A refused click is only a warning: the script holds four of them and the exit code is still
    // 0.
    EXPECT_EQ(runner.RunHeadless(), 0) << err_.str();
    Engine& engine = runner.engine();
    EXPECT_EQ(engine.activeScene().FindById("startBtn")->GetComponent<Text>()->text, "2");
    // Step numbers count from 0 over the whole script, waits included, so the locked button,
    // clicked after a click, a wait and a click, is step 3.
    for (const char* line : {"Script step [3]: click #lockedBtn refused: it is not interactable",
                             "Script step [4]: click #missing refused: there is no such object",
                             "Script step [5]: click #hidden refused: it is not visible",
                             "Script step [6]: click #garage refused: it has no Button"})
        EXPECT_TRUE(engine.log().Contains(line, LogLevel::Warning)) << line;
    // The walk away from the garage leaves no trace here: the last teleport sets the position
    // outright and no key is held during the wait after it, so exact equality holds.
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
    // One unit comes from the first hold, none from the second because time stands still without
    // focus, and 0.5 from the third. The tolerance covers rounding over ninety small float steps.
    EXPECT_NEAR(p.z, 1.5f, 1e-3f);
    EXPECT_EQ(runner.engine().time().scale(), 1.0f);
}

TEST_F(Runner, ABadScriptStopsTheRunBeforeItStarts) {
    // The first step is fine, yet nothing is played: Start checks the script as a whole.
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
              nlohmann::json::parse(
                  R"([{"id": "startBtn", "name": "Start", "text": "1", "color": [1, 0.5, 0.25, 1]}])"));
    // Ids appear in order of creation. Hidden, which is inactive, and Canvas, which has no id, are
    // absent.
    EXPECT_EQ(dump.at("objects"), nlohmann::json::parse(R"(["startBtn", "lockedBtn", "player", "garage"])"));
    EXPECT_TRUE(dump.at("hub").is_null());
    // The script takes the focus away but gives it back before it quits, so time runs at full
    // speed again in the final snapshot.
    EXPECT_EQ(dump.at("timeScale"), 1.0);
    EXPECT_TRUE(dump.at("save").is_null());
    EXPECT_EQ(dump.at("log").at(0).at("text"), "Random seed 7");

    // Only the common settings are wanted from Options here; the script path set next makes the
    // replay read the recording file itself.
    RunOptions replay = Options(ReadFileBytes(dir_ / "recording.json"));
    replay.scriptPath = dir_ / "recording.json";
    replay.dumpPath = dir_ / "replay.json";
    {
        GameRunner runner(replay, err_);
        std::string error;
        ASSERT_TRUE(runner.Start(error)) << error;
        ASSERT_EQ(runner.RunHeadless(), 0) << err_.str();
    }
    // The comparison is byte by byte, so the frame count, the positions, the log and even the
    // number formatting must come out the same.
    EXPECT_EQ(ReadFileBytes(dir_ / "replay.json"), ReadFileBytes(dir_ / "first.json"))
        << ReadFileBytes(dir_ / "recording.json");
}

TEST_F(Runner, DumpStepsWriteATimelineOfPlacesButtonsColoursTimeAndSounds) {
    RunOptions options = Options(R"([{"dump": "DIR/a.json"}, {"hold": "W", "for": 1}, {"click": "#startBtn"},
        {"wait": 0.5}, {"dump": "DIR/b.json"}, {"focus": false}, {"dump": "DIR/c.json"}])");
    const std::string dir = dir_.path();
    // The folder is known only at run time, so the placeholder DIR is filled in after Options has
    // written the file and before a runner reads it.
    std::string script = ReadFileBytes(options.scriptPath);
    for (size_t at; (at = script.find("DIR")) != std::string::npos;) script.replace(at, 3, dir);
    WriteFileBytes(options.scriptPath, script);
    options.dumpPath = dir_ / "end.json";
    {
        GameRunner runner(options, err_);
        std::string error;
        ASSERT_TRUE(runner.Start(error)) << error;
        ASSERT_EQ(runner.RunHeadless(), 0) << err_.str();
    }
    const nlohmann::json a = nlohmann::json::parse(ReadFileBytes(dir_ / "a.json"));
    const nlohmann::json b = nlohmann::json::parse(ReadFileBytes(dir_ / "b.json"));
    const nlohmann::json c = nlohmann::json::parse(ReadFileBytes(dir_ / "c.json"));
    const nlohmann::json end = nlohmann::json::parse(ReadFileBytes(dir_ / "end.json"));
    EXPECT_EQ(end.at("frame"), c.at("frame").get<int>() + 1) << "the last dump's own frame ran after it";

    EXPECT_EQ(a.at("frame"), 0) << "a dump acts before the frame";
    // The hold gives 60 frames and the wait 30; the first dump and the click take none.
    EXPECT_EQ(b.at("frame"), 60 + 30);
    EXPECT_NEAR(b.at("time").get<double>(), 90.0 / 60.0, 1e-4);
    for (const nlohmann::json* dump : {&a, &b, &c}) {
        EXPECT_EQ(dump->at("transforms").at("garage"),
                  nlohmann::json::parse(R"({"position": [10, 0, 5], "heading": 90, "active": true})"));
        EXPECT_EQ(dump->at("transforms").at("hidden").at("active"), false);
        EXPECT_EQ(dump->at("buttons"), nlohmann::json::parse(R"([
            {"id": "startBtn", "name": "Start", "shown": true, "interactable": true},
            {"id": "lockedBtn", "name": "Locked", "shown": true, "interactable": false}])"));
        // This holds for c too, which is taken after the focus is lost: time stops there, but the
        // audio is not reported as paused.
        EXPECT_EQ(dump->at("audioPaused"), false);
    }
    EXPECT_EQ(a.at("transforms").at("player").at("position"), nlohmann::json::parse("[0, 0, 0]"));
    EXPECT_NEAR(b.at("transforms").at("player").at("position").at(2).get<double>(), 1.0, 1e-3);
    EXPECT_EQ(a.at("texts").at(0).at("text"), "0");
    EXPECT_EQ(b.at("texts").at(0).at("text"), "1");
    EXPECT_EQ(b.at("texts").at(0).at("color"), nlohmann::json::parse("[1, 0.5, 0.25, 1]"));
    EXPECT_TRUE(a.at("sounds").empty());
    ASSERT_EQ(b.at("sounds").size(), 1u);
    const nlohmann::json& sound = b.at("sounds").at(0);
    EXPECT_TRUE(sound.at("cue").is_null()) << "no sound cue plays it";
    EXPECT_EQ(sound.at("clip"), "click");
    EXPECT_EQ(sound.at("source"), "Canvas");
    // The hold fills 60 frames and the click acts in the next one, counted as 61, so its time is
    // 61/60, about 1.017 s.
    EXPECT_EQ(sound.at("frame"), 61);
    EXPECT_NEAR(sound.at("time").get<double>(), 61.0 / 60.0, 1e-4);
    EXPECT_EQ(b.at("timeScale"), 1.0);
    EXPECT_EQ(c.at("timeScale"), 0.0) << "focus lost";
}

TEST_F(Runner, ADumpStepThatCannotBeWrittenIsRefusedBeforeTheRunOrFailsIt) {
    // The path is a folder, which cannot be written as a file, so Start already refuses it.
    GameRunner refused(Options(R"([{"dump": "/"}])"), err_);
    std::string error;
    EXPECT_FALSE(refused.Start(error));
    EXPECT_NE(error.find("/"), std::string::npos) << error;

    // A device that takes no bytes: it passes the check before the run and fails the write.
    const std::string full = "/dev/full";
    // The raw string is closed and reopened around the path. The wait is step 0 and the dump step
    // 1, the number looked for in the message below.
    GameRunner failing(Options(R"([{"wait": 0.1}, {"dump": ")" + full + R"("}])"), err_);
    ASSERT_TRUE(failing.Start(error)) << error;
    EXPECT_EQ(failing.RunHeadless(), 1) << "a snapshot that was asked for and not written fails the run";
    EXPECT_NE(err_.str().find("script step [1]: the snapshot was not written"), std::string::npos)
        << err_.str();
}

}  // namespace
}  // namespace citydrive
