// The files the command writes (--dump, --record, a script's dump step, screenshot --out, audio --out) in
// the shipped city: never over the preference store, and never reported as written when they were not.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"
#include "state/helper.h"
#include "state/save_state.h"

namespace citydrive::testing {
namespace {

const std::vector<std::string> kNoDisplay = {"env", "-u", "DISPLAY", "SDL_VIDEODRIVER=dummy"};

TEST(OutputPaths, AnOutputNamingAFileOfTheStoreIsRefusedBeforeTheRunAndTheRecordStays) {
    TempDir dir;
    const std::string store = dir / "prefs.db";
    SaveState record;
    record.money = 10000;
    const std::string text = Helper<SaveState>::Serialize(record);
    const std::vector<std::string> play = {"play",      "--headless", "--scene", "City",
                                           "--seconds", "1",          "--prefs", store};
    const std::vector<std::string> shot = {"screenshot", "--scene", "City", "--frames",
                                           "5",          "--prefs", store};
    const std::vector<std::string> audio = {"audio", "--scene", "City", "--seconds", "1", "--prefs", store};
    struct Case {
        std::vector<std::string> base;
        std::string option;
        std::string path;
    };
    const Case cases[] = {
        {play, "--dump", store},
        {play, "--record", store},
        {play, "--dump", store + "-wal"},
        {play, "--record", dir / "./prefs.db-shm"},
        {shot, "--out", store},
        {shot, "--out", store + "-wal"},
        {audio, "--out", store},
        {audio, "--out", dir / "./prefs.db-wal"},
        {{"play", "--headless", "--scene", "City", "--prefs", store}, "--script", dir / "dump-to-store.json"},
    };
    WriteFileBytes(dir / "dump-to-store.json", R"([{"wait": 0.5}, {"dump": ")" + store + R"("}])");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path);
        SqlitePreferenceStore(store).SetString("save", text);
        std::vector<std::string> args = c.base;
        args.insert(args.end(), {c.option, c.path});
        const CommandResult r = RunBinary(args, dir, kNoDisplay);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("is one of the preference store's files"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
        EXPECT_EQ(SqlitePreferenceStore(store).GetString("save", ""), text);
    }
}

TEST(OutputPaths, AScreenshotThatCannotBeWrittenWholeIsAnErrorAndLeavesTheOldPicture) {
    TempDir dir;
    const std::string out = dir / "city.png";
    WriteFileBytes(out, "the old picture");
    // The file size limit fails the write as a full disk would (the signal it raises is ignored, as an
    // unlimited process never sees it).
    std::vector<std::string> env = {"trap '' XFSZ; ulimit -f 20;"};
    env.insert(env.end(), kNoDisplay.begin(), kNoDisplay.end());
    const CommandResult r =
        RunBinary({"screenshot", "--scene", "City", "--frames", "5", "--out", out}, dir, env);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("city.png: cannot write the file: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("wrote"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFileBytes(out), "the old picture");

    // Without the limit the same command writes it.
    const CommandResult ok =
        RunBinary({"screenshot", "--scene", "City", "--frames", "5", "--out", out}, dir, kNoDisplay);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ReadFileBytes(out).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace citydrive::testing
