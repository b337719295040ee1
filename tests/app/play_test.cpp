/*
 * Runs the play command from end to end with scripted input and judges it by its exit code, its
 * error output and the JSON snapshots it writes. Each run gets its own temporary folder for
 * script, preference store and dump, so no state passes from one run to the next. A test writes
 * the script, runs the command, requires the expected exit code and only then reads the dumps.
 * Scene checks go through RunInProcess instead, as they need no played game.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app_test_support.h"
#include "test_case_names.h"

namespace citydrive::testing {
namespace {

// The macro must expand to a string literal, since the path is joined to it at compile time.
const std::string kStreet = CITYDRIVE_TEST_DATA "/app/street.json";

// Parsing throws if the file holds no valid JSON. Callers therefore assert exit code 0 first, so
// that a failed run shows its error output instead of a parse exception.
nlohmann::json Dump(const TempDir& dir) {
    return nlohmann::json::parse(ReadFileBytes(dir / "dump.json"));
}

bool Has(const nlohmann::json& list, const std::string& id) {
    for (const auto& v : list)
        if (v == id) return true;
    return false;
}

TEST(PlayHeadless, TheBackKeyAndAClickOnTheSceneFilesButtonsPauseTheGame) {
    // Two ways to the same pause: the back key and a click on the button. The first script has no
    // quit step, so it also shows that a run ends by itself after its last step.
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
        // The object list holds what is shown, so a hidden HUD is missing from it.
        EXPECT_FALSE(Has(dump.at("objects"), "hud")) << dump.at("objects");
        // Looks at the last text of the list, so the pause title must come after the other texts.
        EXPECT_EQ(dump.at("texts").back().at("text"), "PAUSED");
    }
}

/// A button of a dump by id: {"shown", "interactable"}.
nlohmann::json ButtonOf(const nlohmann::json& dump, const std::string& id) {
    // Copies just these two fields and leaves the id out, so that buttons with different ids can
    // be compared with each other.
    for (const auto& b : dump.at("buttons"))
        if (b.at("id") == id) return {{"shown", b.at("shown")}, {"interactable", b.at("interactable")}};
    // This becomes a JSON null. Calling at("shown") on it throws, so a wrong id fails the test and
    // is not taken for a hidden button.
    return nullptr;
}

/// Plays the shipped City headless with `script` (seed 3, a fresh store in `dir`), the end snapshot in
/// dump.json.
CommandResult PlayCity(const TempDir& dir, const nlohmann::json& script) {
    // The script may hold dump steps of its own that write further snapshots during the run;
    // dump.json shows only how it ended.
    WriteFileBytes(dir / "script.json", script.dump());
    return RunBinary({"play", "--headless", "--scene", "City", "--prefs", dir / "prefs.db", "--seed", "3",
                      "--script", dir / "script.json", "--dump", dir / "dump.json"},
                     dir);
}

/// The texts of a dump by id.
std::vector<std::string> TextsOf(const nlohmann::json& dump, const std::string& id) {
    // Several texts may share an id, so all matches are returned in dump order; an unknown id
    // gives an empty list.
    std::vector<std::string> texts;
    for (const auto& t : dump.at("texts"))
        if (t.at("id") == id) texts.push_back(t.at("text"));
    return texts;
}

TEST(PlayHeadless, TheOldSharedScreenIdsStandForTheShownKindsScreens) {
    TempDir dir;
    // The double braces make each step an object: {"wait", 0.5} alone would be an array of two
    // values. The dump step comes before the click, so offer.json shows the offer while it is
    // still open.
    const nlohmann::json script = nlohmann::json::array({{{"wait", 0.5}},
                                                         {{"teleport", "#collectStarter1"}},
                                                         {{"wait", 0.5}},
                                                         {{"dump", dir / "offer.json"}},
                                                         {{"click", "#missionStartButton"}},
                                                         {{"wait", 0.5}},
                                                         {{"quit", true}}});
    const CommandResult r = PlayCity(dir, script);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json offer = nlohmann::json::parse(ReadFileBytes(dir / "offer.json"));
    EXPECT_TRUE(Has(offer.at("objects"), "collectOfferScreen")) << offer.at("objects");
    EXPECT_TRUE(Has(offer.at("objects"), "missionOfferScreen")) << offer.at("objects");
    // Checked first, because two empty lists would also pass the comparison that follows.
    EXPECT_FALSE(TextsOf(offer, "collectTitleText").empty());
    EXPECT_EQ(TextsOf(offer, "missionTitleText"), TextsOf(offer, "collectTitleText"));
    // The old id must report the state of the button that is really on screen, both whether it is
    // shown and whether it can be pressed.
    EXPECT_EQ(ButtonOf(offer, "missionStartButton"), ButtonOf(offer, "collectStartButton"));
    EXPECT_EQ(offer.at("transforms").at("missionOfferScreen"),
              offer.at("transforms").at("collectOfferScreen"));
    // Nothing else is shown, so the other old ids report the first kind's hidden objects.
    EXPECT_FALSE(Has(offer.at("objects"), "missionFinishedScreen"));
    // A hidden object is missing from the object list but still has its transform, marked
    // inactive.
    EXPECT_EQ(offer.at("transforms").at("missionFinishedScreen").at("active"), false);

    // The old start button started the level of the offer on screen.
    const nlohmann::json end = Dump(dir);
    EXPECT_EQ(end.at("hub").at("inMission"), true) << end.at("log").dump(1);
    EXPECT_EQ(end.at("hub").at("missionTypeSelected"), "collect");
    // Half a second after the click the level may still be counting down or already be running;
    // either proves that it started.
    EXPECT_TRUE(Has(end.at("objects"), "missionCountdownScreen") ||
                Has(end.at("objects"), "collectRunningScreen"))
        << end.at("objects");
}

TEST(PlayHeadless, DumpStepsInTheCityGiveATimelineOfSoundsPlacesButtonsAndTime) {
    TempDir dir;
    // Three snapshots of one run: at the taxi stand, paused by the first Escape, and at the end,
    // after the second Escape has resumed the game.
    const nlohmann::json script = nlohmann::json::array({{{"wait", 0.5}},
                                                         {{"teleport", "#taxiStandSound"}},
                                                         {{"wait", 0.5}},
                                                         {{"dump", dir / "stand.json"}},
                                                         {{"press", "Escape"}},
                                                         {{"wait", 0.1}},
                                                         {{"dump", dir / "paused.json"}},
                                                         {{"press", "Escape"}},
                                                         {{"wait", 0.1}},
                                                         {{"quit", true}}});
    const CommandResult r = PlayCity(dir, script);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json stand = nlohmann::json::parse(ReadFileBytes(dir / "stand.json"));
    const nlohmann::json paused = nlohmann::json::parse(ReadFileBytes(dir / "paused.json"));
    const nlohmann::json end = Dump(dir);

    // The taxi stand's sound volume plays its cue once the player stands in it.
    int calls = 0;
    // Other cues may have played as well, so they are skipped and only this one is counted. It
    // must play exactly once, though the player stays in the volume for half a second.
    for (const auto& sound : stand.at("sounds")) {
        if (sound.at("cue") != "TaxiCalling") continue;
        ++calls;
        EXPECT_EQ(sound.at("clip"), "taxiCall");
        // The teleport follows a wait of 0.5 seconds and the dump comes another 0.5 later, so the
        // cue must have begun between 0.5 and 1.0.
        EXPECT_GE(sound.at("time").get<double>(), 0.5);
        EXPECT_LE(sound.at("time").get<double>(), 1.0);
    }
    EXPECT_EQ(calls, 1) << stand.at("sounds");
    const auto& player = stand.at("transforms").at("player");
    const auto& stop = stand.at("transforms").at("taxiStandSound");
    // Only elements 0 and 2 of the position are compared; element 1, the height, may differ
    // between the player and the volume.
    EXPECT_NEAR(player.at("position").at(0).get<double>(), stop.at("position").at(0).get<double>(), 0.5);
    EXPECT_NEAR(player.at("position").at(2).get<double>(), stop.at("position").at(2).get<double>(), 0.5);
    EXPECT_TRUE(player.at("heading").is_number());
    EXPECT_EQ(stand.at("transforms").at("pauseScreen").at("active"), false) << "inactive objects are listed";
    // Each colour is a list of four components.
    for (const auto& text : stand.at("texts")) EXPECT_EQ(text.at("color").size(), 4u) << text;

    EXPECT_EQ(stand.at("timeScale"), 1.0);
    EXPECT_EQ(ButtonOf(stand, "pauseButton"),
              nlohmann::json::parse(R"({"shown": true, "interactable": true})"));
    EXPECT_EQ(ButtonOf(stand, "resumeButton").at("shown"), false);
    EXPECT_EQ(paused.at("timeScale"), 0.0);
    EXPECT_EQ(paused.at("audioPaused"), false) << "a pause keeps the sound on";
    EXPECT_EQ(ButtonOf(paused, "pauseButton").at("shown"), false) << "the HUD is hidden";
    EXPECT_EQ(ButtonOf(paused, "resumeButton"),
              nlohmann::json::parse(R"({"shown": true, "interactable": true})"));
    EXPECT_EQ(ButtonOf(paused, "exitYesButton").at("shown"), false) << "the back key does not ask to quit";
    // The second Escape set time running again. The frame number rises from the paused snapshot to
    // the end, which shows that both come from one continuing run.
    EXPECT_EQ(end.at("timeScale"), 1.0);
    EXPECT_GT(end.at("frame").get<int>(), paused.at("frame").get<int>());
}

TEST(PlayHeadless, TheTerminalGetsInfoLinesOnlyWithVerboseAndWarningsAlways) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        TempDir dir;
        // The click names a button that does not exist. This gives a warning but does not stop the
        // script, so the run still ends with code 0.
        WriteFileBytes(dir / "script.json", R"([{"wait": 1}, {"click": "#noSuchButton"}, {"wait": 0.1}])");
        std::vector<std::string> args{"play",     "--headless",        "--scene", "City",
                                      "--prefs",  dir / "prefs.db",    "--seed",  "3",
                                      "--script", dir / "script.json", "--dump",  dir / "dump.json"};
        if (verbose) args.push_back("--verbose");
        const CommandResult r = RunBinary(args, dir);
        ASSERT_EQ(r.code, 0) << r.err;
        // Comparing with the flag checks both directions: info lines must appear with --verbose
        // and must be absent without it.
        EXPECT_EQ(r.err.find("[info]") != std::string::npos, verbose) << r.err.substr(0, 500);
        // Steps are counted from 0, so [1] is the click, the second step. The warning is expected
        // in both rounds.
        EXPECT_NE(r.err.find("[warning] Script step [1]: click #noSuchButton refused"), std::string::npos)
            << r.err.substr(0, 500);
    }
}

TEST(PlayHeadless, ABadScriptIsReportedWithItsStepAndNothingRuns) {
    TempDir dir;
    // The first step is valid and the second lacks the "#" of a reference. The whole script is
    // thus checked before its first step is played.
    WriteFileBytes(dir / "script.json", R"([{"wait": 1}, {"teleport": "garage"}])");
    const CommandResult r =
        RunBinary({"play", "--headless", "--scene-file", kStreet, "--prefs", dir / "prefs.db", "--script",
                   dir / "script.json", "--dump", dir / "dump.json"},
                  dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("step [1]: \"teleport\" takes an object reference \"#id\""), std::string::npos)
        << r.err;
    // A dump was asked for, so a mode of 0, meaning that no such file was made, shows that the run
    // never started.
    EXPECT_EQ(FileMode(dir / "dump.json"), 0u);
}

TEST(PlayHeadless, ASceneFileWithProblemsIsRefusedWithItsPath) {
    TempDir dir;
    // The file is valid JSON and only the component type is unknown, so the error must come from
    // reading the scene and point to the first component of the first object.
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
    // An exact match: a good file gives this one line and nothing else on standard output.
    EXPECT_EQ(r.out, kStreet + ": ok\n");
    // One bad file does not end the check: the good one is still reported as ok, and the missing
    // one, last in line, is still named. Results go to standard output, problems to the error
    // output, and a single problem makes the exit code 1.
    r = RunInProcess({"scene", "check", kStreet, dir / "broken.json", dir / "missing.json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(kStreet + ": ok"), std::string::npos);
    EXPECT_NE(r.err.find("broken.json: objects[0].components[0]"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;
}

TEST(PlayWindow, AScriptPlaysInAWindowUnderAVirtualDisplay) {
    // The shell returns a non-zero status when the tool is not found, and the test is then
    // skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    WriteFileBytes(dir / "script.json",
                   R"([{"wait": 0.3}, {"click": "#pauseBtn"}, {"wait": 0.1}, {"quit": true}])");
    // Without --headless the command opens a window. The environment at the end clears the Wayland
    // display and any preset SDL video driver, so that the window goes to the virtual X display,
    // and replaces the sound device with a dummy. The -a option lets xvfb-run pick a free display
    // number, so runs side by side do not collide.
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
    // The recording must give back the steps that were played. Both sides are parsed first, so
    // spacing and key order do not matter.
    EXPECT_EQ(
        nlohmann::json::parse(ReadFileBytes(dir / "recording.json")),
        nlohmann::json::parse(R"([{"wait": 0.3}, {"click": "#pauseBtn"}, {"wait": 0.1}, {"quit": true}])"));
}

struct EraseCase {
    const char* name;
    // Whether the run gets --developer-tools.
    bool developerTools;
    // How many times the three keys are pressed together.
    int chords;
    // Whether the save must still be in the store at the end.
    bool saveKept;
};

class DeveloperErase : public ::testing::TestWithParam<EraseCase> {};

// Ctrl+Shift+D erases every stored preference, the save included: only in a run started with the developer
// tools, and only when pressed again after the question. `make run` plays without them.
TEST_P(DeveloperErase, CtrlShiftDInTheCityDeletesTheStoreOnlyWhenSwitchedOnAndAskedTwice) {
    const EraseCase& c = GetParam();
    TempDir dir;
    nlohmann::json script = nlohmann::json::array({{{"wait", 1.0}}});
    // Each round holds the keys for 0.2 seconds and then lets go for 0.5. The second press thus
    // begins 0.7 seconds after the first, well within the 5 seconds that the question allows.
    for (int i = 0; i < c.chords; ++i) {
        script.push_back({{"hold", {"LeftControl", "LeftShift", "D"}}, {"for", 0.2}});
        script.push_back({{"wait", 0.5}});
    }
    std::vector<std::string> args{"play",     "--headless",        "--scene", "City",
                                  "--prefs",  dir / "prefs.db",    "--seed",  "3",
                                  "--script", dir / "script.json", "--dump",  dir / "dump.json"};
    if (c.developerTools) args.push_back("--developer-tools");
    WriteFileBytes(dir / "script.json", script.dump());
    const CommandResult r = RunBinary(args, dir);
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json dump = Dump(dir);
    // A null save in the dump means that none is left. The first second of play needs no check of
    // its own: the cases that expect the save to stay would fail if none had been written.
    EXPECT_EQ(!dump.at("save").is_null(), c.saveKept) << dump.at("save");
    // Every case presses the keys at least once, so the question must appear exactly when the
    // tools are switched on.
    const bool asked = r.err.find("again within 5 seconds") != std::string::npos;
    EXPECT_EQ(asked, c.developerTools) << r.err;
}

// The switch is there in developer builds alone.
#ifdef CITYDRIVE_DEVELOPER_TOOLS
INSTANTIATE_TEST_SUITE_P(City, DeveloperErase,
                         ::testing::Values(EraseCase{"asMakeRunPlays", false, 2, true},
                                           EraseCase{"switchedOnPressedOnce", true, 1, true},
                                           EraseCase{"switchedOnPressedTwice", true, 2, false}),
                         NamedBy<&EraseCase::name>());
#else
// Same as the first case above: even without the switch in the build, two presses must leave the
// save alone and ask nothing.
INSTANTIATE_TEST_SUITE_P(City, DeveloperErase, ::testing::Values(EraseCase{"asMakeRunPlays", false, 2, true}),
                         NamedBy<&EraseCase::name>());
#endif

}  // namespace
}  // namespace citydrive::testing
