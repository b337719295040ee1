#include <gtest/gtest.h>

#include "app/prefs_tool.h"
#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"

namespace citydrive::testing {
namespace {

class PrefsCommand : public ::testing::Test {
  protected:
    CommandResult Run(std::vector<std::string> args) {
        args.push_back("--prefs");
        args.push_back(dir_ / "prefs.db");
        return RunInProcess(args);
    }
    TempDir dir_;
};

TEST_F(PrefsCommand, ValuesRoundTripThroughListGetAndDelete) {
    {
        SqlitePreferenceStore store(dir_ / "prefs.db");
        store.SetInt("PlayerTotalMoney", -250);
        store.SetFloat("volume", 0.1f);
        store.SetString("note", "two\nlines\tand a \\ slash");
        store.SetString("Mission_3", "");
    }
    CommandResult r = Run({"prefs", "list"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Mission_3\ttext\t\n"
              "PlayerTotalMoney\tint\t-250\n"
              "note\ttext\ttwo\\nlines\\tand a \\\\ slash\n"
              "volume\tfloat\t0.1\n");

    struct Get {
        const char* key;
        const char* printed;
    };
    for (const Get& g : {Get{"PlayerTotalMoney", "-250\n"}, Get{"volume", "0.1\n"},
                         Get{"note", "two\nlines\tand a \\ slash\n"}}) {
        r = Run({"prefs", "get", g.key});
        EXPECT_EQ(r.code, 0) << g.key;
        EXPECT_EQ(r.out, g.printed) << g.key;
    }

    r = Run({"prefs", "delete", "note"});
    EXPECT_EQ(r.code, 0);
    r = Run({"prefs", "get", "note"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no preference key \"note\""), std::string::npos) << r.err;
    r = Run({"prefs", "delete", "note"});
    EXPECT_EQ(r.code, 1);

    r = Run({"prefs", "delete-all"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "deleted 3 keys\n");
    r = Run({"prefs", "list"});
    EXPECT_EQ(r.out, "");
}

TEST_F(PrefsCommand, AFileThatIsNotAPreferenceStoreIsRefusedAndLeftAlone) {
    WriteFileBytes(dir_ / "prefs.db", "this is not a database, and must stay as it is");
    const CommandResult r = Run({"prefs", "delete-all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir_ / "prefs.db"), "this is not a database, and must stay as it is");
}

TEST(PrefsEscape, KeepsEveryEntryOnOneLine) {
    EXPECT_EQ(EscapeForLine("a\\b\nc\rd\te"), "a\\\\b\\nc\\rd\\te");
    EXPECT_EQ(EscapeForLine("plain"), "plain");
}

}  // namespace
}  // namespace citydrive::testing
