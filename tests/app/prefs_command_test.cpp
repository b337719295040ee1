/*
 * Drives the prefs commands inside the test process and checks what they print, return and store.
 * Each fixture test has a temporary folder, and Run() points every command at the same prefs.db in
 * it, so what one command stores is there for the next. Changes are therefore confirmed by a later
 * list or get, not just by the exit code. The last test calls the escaping function that keeps an
 * entry on one line directly, without a store.
 */
#include <gtest/gtest.h>

#include "app/prefs_tool.h"
#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"

namespace citydrive::testing {
namespace {

class PrefsCommand : public ::testing::Test {
  protected:
    // Adds the --prefs option at the end, so a test gives only the command and its arguments and
    // cannot touch the user's own store by forgetting it.
    CommandResult Run(std::vector<std::string> args) {
        args.push_back("--prefs");
        args.push_back(dir_ / "prefs.db");
        return RunInProcess(args);
    }
    TempDir dir_;
};

TEST_F(PrefsCommand, ValuesRoundTripThroughListGetAndDelete) {
    {
        // The inner scope closes this store before the first command opens the same file.
        SqlitePreferenceStore store(dir_ / "prefs.db");
        store.SetInt("PlayerTotalMoney", -250);
        store.SetFloat("volume", 0.1f);
        store.SetString("note", "two\nlines\tand a \\ slash");
        store.SetString("Mission_3", "");
    }
    CommandResult r = Run({"prefs", "list"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The columns are key, kind and value, separated by tabs. The keys come in byte order,
    // capitals before small letters, and not in the order they were stored. The empty value of
    // Mission_3 still leaves its tab at the end of the line.
    EXPECT_EQ(r.out,
              "Mission_3\ttext\t\n"
              "PlayerTotalMoney\tint\t-250\n"
              "note\ttext\ttwo\\nlines\\tand a \\\\ slash\n"
              "volume\tfloat\t0.1\n");

    struct Get {
        const char* key;
        const char* printed;
    };
    // get prints the value as it is, with real line breaks and tabs, where list prints them
    // escaped. The float 0.1f must come out as 0.1, without the extra digits of its binary value.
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
    // Deleting a key that is already gone is an error, not a silent success.
    r = Run({"prefs", "delete", "note"});
    EXPECT_EQ(r.code, 1);

    r = Run({"prefs", "delete-all"});
    EXPECT_EQ(r.code, 0);
    // Four keys were stored and "note" was deleted above, which leaves three.
    EXPECT_EQ(r.out, "deleted 3 keys\n");
    r = Run({"prefs", "list"});
    EXPECT_EQ(r.out, "");
}

TEST_F(PrefsCommand, SetStoresIntsAndTextsThatReadBack) {
    struct Case {
        std::vector<std::string> set;
        const char* listed;
    };
    // The cases share one store and run in order. That matters for "flag", which is first an int
    // and then a text under the same key.
    const Case cases[] = {
        {{"PlayerTotalMoney", "int", "-250"}, "PlayerTotalMoney\tint\t-250\n"},
        {{"vendor_7", "int", "2147483647"}, "vendor_7\tint\t2147483647\n"},
        {{"note", "text", "two words"}, "note\ttext\ttwo words\n"},
        {{"empty", "text", ""}, "empty\ttext\t\n"},
        {{"flag", "int", "3"}, "flag\tint\t3\n"},
        {{"flag", "text", "3"}, "flag\ttext\t3\n"},  // another kind replaces the value
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"prefs", "set"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        const CommandResult r = Run(args);
        ASSERT_EQ(r.code, 0) << c.set[0] << ": " << r.err;
        const CommandResult list = Run({"prefs", "list"});
        EXPECT_NE(list.out.find(c.listed), std::string::npos) << list.out;
    }
}

TEST_F(PrefsCommand, SetRefusesABadKindOrValueAndStoresNothing) {
    ASSERT_EQ(Run({"prefs", "set", "PlayerTotalMoney", "int", "500"}).code, 0);
    struct Case {
        std::vector<std::string> set;
        const char* says;
    };
    // 2147483648 is one more than the largest int, which the test above stores with success. The
    // number has to fill the whole text: a leading space, trailing letters or a decimal point is
    // refused. Kinds are matched with their exact case, so "Int" is unknown.
    const Case cases[] = {
        {{"PlayerTotalMoney", "float", "1.5"}, "unknown preference kind \"float\" (int, text)"},
        {{"PlayerTotalMoney", "Int", "7"}, "unknown preference kind \"Int\""},
        {{"PlayerTotalMoney", "int", "12abc"}, "\"12abc\" is not a whole number"},
        {{"PlayerTotalMoney", "int", ""}, "\"\" is not a whole number"},
        {{"PlayerTotalMoney", "int", "2147483648"}, "from -2147483648 to 2147483647"},
        {{"PlayerTotalMoney", "int", " 7"}, "is not a whole number"},
        {{"PlayerTotalMoney", "int", "1.0"}, "is not a whole number"},
        {{"", "int", "1"}, "a preference key cannot be empty"},
        {{"save", "text", "<SaveState/>"}, "citydrive save import"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"prefs", "set"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        const CommandResult r = Run(args);
        EXPECT_EQ(r.code, 1) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing stored"), std::string::npos) << r.err;
    }
    // The whole list is compared, so a refused command can neither have changed the 500 nor added
    // a key.
    EXPECT_EQ(Run({"prefs", "list"}).out, "PlayerTotalMoney\tint\t500\n");
    EXPECT_NE(Run({"prefs", "set", "PlayerTotalMoney", "int"}).code, 0);  // the value is required
}

TEST_F(PrefsCommand, AFileThatIsNotAPreferenceStoreIsRefusedAndLeftAlone) {
    WriteFileBytes(dir_ / "prefs.db", "this is not a database, and must stay as it is");
    // delete-all is the harshest command to try here: it must fail on a foreign file instead of
    // emptying it.
    const CommandResult r = Run({"prefs", "delete-all"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("prefs.db"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir_ / "prefs.db"), "this is not a database, and must stay as it is");
}

TEST(PrefsEscape, KeepsEveryEntryOnOneLine) {
    // The backslash is doubled as well, so a real line break, printed as \n, stays distinct from a
    // backslash followed by the letter n, printed as \\n.
    EXPECT_EQ(EscapeForLine("a\\b\nc\rd\te"), "a\\\\b\\nc\\rd\\te");
    EXPECT_EQ(EscapeForLine("plain"), "plain");
}

}  // namespace
}  // namespace citydrive::testing
