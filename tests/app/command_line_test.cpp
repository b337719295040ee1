/*
 * Checks the command line from the outside, by exit code, standard output and error text. Most
 * argument handling goes through RunInProcess, which takes just the arguments; RunBinary starts
 * the built program where the environment or the real process matters. Bad arguments must give
 * code 2 and a message naming the problem, while a play session that finds no display gives code
 * 1. Tests that touch preferences work in a TempDir of their own, so they share no state and can
 * run in any order.
 */
#include <gtest/gtest.h>

#include "app/gamepad_mapping.h"
#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"

namespace citydrive::testing {
namespace {

// One row of the table below: the arguments to run and the text expected in the error. The name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BadArguments {
    const char* name;
    std::vector<std::string> args;
    const char* mentions;  ///< a fragment the message must contain
};

class CommandLineBadArguments : public ::testing::TestWithParam<BadArguments> {};

// Runs once per row. The message is matched by fragment, so its wording may change as long as the
// flag or phrase in the row survives. Standard output must stay empty, which keeps error text out
// of anything that reads a command's output.
TEST_P(CommandLineBadArguments, ExitTwoWithAMessageNamingTheProblem) {
    const BadArguments& c = GetParam();
    const CommandResult r = RunInProcess(c.args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
}

// Several rows sit just past a limit: 4294967296 is 2^32, one more than an unsigned 32-bit seed
// can hold, and 1441 minutes is one more than the 24 * 60 = 1440 of a day. Move these values
// together with the limits they probe. The last argument names each case after its row, so a
// failure reads as SeedTooLarge rather than as an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBadArguments,
    ::testing::Values(
        BadArguments{"NoCommand", {}, "subcommand"},
        BadArguments{"UnknownCommand", {"fly"}, "unknown command \"fly\""},
        BadArguments{"UnknownFlag", {"play", "--turbo"}, "--turbo"},
        BadArguments{"SeedNotANumber", {"play", "--headless", "--seed", "ten"}, "--seed"},
        BadArguments{"SeedNegative", {"play", "--headless", "--seed", "-1"}, "--seed"},
        BadArguments{"SeedTooLarge", {"play", "--headless", "--seed", "4294967296"}, "--seed"},
        BadArguments{"SceneNameLeavesTheFolder", {"play", "--scene", "../secret"}, "scene name"},
        BadArguments{"SceneAndSceneFile",
                     {"play", "--scene", "city", "--scene-file", CITYDRIVE_TEST_DATA "/save-vectors.json"},
                     "excludes"},
        BadArguments{
            "MissingScript", {"play", "--headless", "--script", "/no/such/script.json"}, "script.json"},
        BadArguments{"SecondsWithoutHeadless", {"play", "--seconds", "5"}, "--headless"},
        BadArguments{"SpeedZero", {"demo", "--speed", "0"}, "--speed"},
        BadArguments{"MinutesZero", {"demo", "--headless", "--minutes", "0"}, "--minutes"},
        BadArguments{"MinutesBeyondADay", {"demo", "--headless", "--minutes", "1441"}, "--minutes"},
        BadArguments{"MinutesNotANumber", {"demo", "--headless", "--minutes", "an hour"}, "--minutes"},
        BadArguments{"SaveWithoutAction", {"save"}, "subcommand"},
        BadArguments{"SaveImportWithoutFile", {"save", "import"}, "FILE"},
        BadArguments{"SaveShowUnknownFlag", {"save", "show", "--yaml"}, "--yaml"},
        BadArguments{"PrefsGetWithoutKey", {"prefs", "get"}, "KEY"},
        BadArguments{
            "PrefsUnknownAction", {"prefs", "--prefs", "x.db", "wipe"}, "unknown prefs action \"wipe\""},
        BadArguments{"ScreenshotWithoutOut", {"screenshot"}, "--out"},
        BadArguments{"ScreenshotZeroFrames", {"screenshot", "--out", "x.png", "--frames", "0"}, "--frames"},
        BadArguments{"SceneCheckWithoutFiles", {"scene", "check"}, "FILE"},
        BadArguments{"PrefsEmpty", {"prefs", "delete-all", "--prefs", ""}, "preference database is empty"},
        BadArguments{"PrefsBlank", {"save", "reset", "--prefs", " \t"}, "preference database is empty"},
        BadArguments{
            "PrefsEmptyForPlay", {"play", "--headless", "--prefs", ""}, "preference database is empty"},
        BadArguments{"PrefsEmptyForScreenshot", {"screenshot", "--out", "x.png", "--prefs", ""}, "is empty"},
        BadArguments{"PrefsEmptyAfterEquals", {"demo", "--headless", "--prefs="}, "--prefs"}),
    [](const ::testing::TestParamInfo<BadArguments>& param) { return std::string(param.param.name); });

TEST(CommandLine, HelpExitsZero) {
    const CommandResult r = RunInProcess({"--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* command : {"play", "demo", "save", "prefs", "screenshot", "scene"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    // The controls, for every kind of device, as the input code binds them.
    for (const char* control :
         {"Keyboard:", "Game controller:", "Touch screen", "get into or out of a vehicle", "handbrake",
          "corner map: north up", "Right / left trigger", "GAS"})
        EXPECT_NE(r.out.find(control), std::string::npos) << control;
    // The expected texts come from the binding table itself, so a meaning added or reworded there
    // must also appear in the help. Entries without a meaning are skipped because a search for an
    // empty string always succeeds and would prove nothing.
    for (const PadBinding& b : kPadBindings)
        if (!b.meaning.empty()) {
            EXPECT_NE(r.out.find(b.meaning), std::string::npos) << b.name;
        }
}

TEST(CommandLine, PrefsPathIsTakenBeforeOrAfterTheAction) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"prefs", "--prefs", dir / "a.db", "list"},
          std::vector<std::string>{"prefs", "list", "--prefs", dir / "b.db"},
          std::vector<std::string>{"save", "show", "--json", "--prefs", dir / "c.db"}}) {
        // Each form gets a database of its own, so the checks after the loop can tell which
        // position of the flag was ignored.
        const CommandResult r = RunInProcess(args);
        EXPECT_EQ(r.code, 0) << r.err;
    }
    // Exit code 0 alone would not show that the path was used; a nonzero mode shows that a file
    // now stands at the path given.
    EXPECT_NE(FileMode(dir / "a.db"), 0u);
    EXPECT_NE(FileMode(dir / "b.db"), 0u);
    EXPECT_NE(FileMode(dir / "c.db"), 0u);
}

TEST(CommandLine, AnEmptyPrefsPathNeverReachesThePlayersOwnStore) {
    TempDir home;
    // Matches the XDG_DATA_HOME passed to the binary below: with that variable set to the
    // temporary folder, this is the store the program uses when no path is given.
    const std::string own = home / "citydrive/prefs.db";
    // The store is a temporary, destroyed at the end of this statement, so the bytes read on the
    // next line are taken after it has gone.
    SqlitePreferenceStore(own).SetString("save", "<SaveState />");
    const std::string before = ReadFileBytes(own);
    for (const char* empty : {"", " "}) {
        const CommandResult r =
            RunBinary({"prefs", "delete-all", "--prefs", empty}, home, {"XDG_DATA_HOME=" + home.path()});
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("preference database is empty"), std::string::npos) << r.err;
    }
    // Run without --prefs to prove that the default path really leads to the file prepared above.
    // Otherwise the byte comparison would also pass if the program looked somewhere else.
    const CommandResult shown = RunBinary({"prefs", "list"}, home, {"XDG_DATA_HOME=" + home.path()});
    EXPECT_NE(shown.out.find("save"), std::string::npos) << shown.out << shown.err;
    // Compares the whole file, so a changed or added record would show as well as a deleted one.
    EXPECT_EQ(ReadFileBytes(own), before);
}

// Repeats one row of the table through the real process, since the in-process runs cannot show
// that the code reaches the shell as the exit status.
TEST(CommandLine, BinaryReportsBadArgumentsWithExitTwo) {
    TempDir dir;
    const CommandResult r = RunBinary({"play", "--seed", "ten"}, dir);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--seed"), std::string::npos) << r.err;
}

TEST(CommandLine, PlayWithoutADisplaySaysSoAndSuggestsTheDemo) {
    TempDir dir;
    // No X server, no Wayland, and SDL left to find a real video driver: there is none.
    const CommandResult r =
        RunBinary({"play", "--prefs", dir / "prefs.db"}, dir,
                  {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"});
    // Code 1, not 2: the arguments are valid and it is the environment that cannot serve them.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("citydrive demo"), std::string::npos) << r.err;
    // Exactly one newline, so the player gets a single line of advice and no further output from
    // the failed start.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace citydrive::testing
