/*
 * Runs the `save` commands (import, show, export, reset) against a preference database of each
 * test's own and checks exit code, output and what is left in the store. A test usually puts a
 * text under the key "save" directly, runs a command that is pointed at the same database through
 * `--prefs`, then reads the key back past the command layer. Commands and tests share only that
 * database file, so an import counts as refused only if the earlier text is still there byte for
 * byte. Most commands run in process; one refusal goes through the built binary.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/save_tool.h"
#include "app_test_support.h"
#include "platform/sqlite_preference_store.h"
#include "state/helper.h"
#include "state/save_state.h"

namespace citydrive::testing {
namespace {

// GoogleTest builds a new fixture object for each test, so no record carries over from one test to
// the next, and a test that stores nothing starts with the key "save" absent.
class SaveCommand : public ::testing::Test {
  protected:
    // Takes the list by value and appends to the copy. A command run without this wrapper would
    // not be pointed at the database that Store and StoredText open.
    std::vector<std::string> Args(std::vector<std::string> args) {
        args.push_back("--prefs");
        args.push_back(dir_ / "prefs.db");
        return args;
    }
    std::string StoredText() {
        SqlitePreferenceStore store(dir_ / "prefs.db");
        return store.GetString("save", "<none>");
    }
    // Writes the text unchecked, so a test can plant a damaged record that import would refuse.
    // The store object is local and gone before the next command opens the same file.
    void Store(const std::string& text) {
        SqlitePreferenceStore store(dir_ / "prefs.db");
        store.SetString("save", text);
    }
    // Only money and cars are set; the other fields keep the defaults of SaveState, which the
    // tests of the JSON output rely on.
    static std::string RecordText(int32_t money) {
        SaveState state;
        state.money = money;
        state.cars = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 0, 1});
        return Helper<SaveState>::Serialize(state);
    }
    TempDir dir_;
};

TEST_F(SaveCommand, ImportRefusesATextThatIsNoRecordAndKeepsTheStoredOne) {
    const std::string original = RecordText(1234);
    struct Bad {
        const char* name;
        std::string text;
    };
    // Each text fails for a different reason. For example, 4294967296 is 2^32, which cut to 32
    // bits would turn into a plausible 0, and 1e400 lies beyond the largest double, about 1.8e308.
    // The nul is appended as a one-character string because a C literal would end there and lose
    // the junk behind it.
    const Bad cases[] = {
        {"empty", ""},
        {"not xml", "hello, world"},
        {"another root", "<?xml version=\"1.0\"?><Settings><money>5</money></Settings>"},
        {"a number that is not one", "<?xml version=\"1.0\"?><SaveState><money>lots</money></SaveState>"},
        {"cut short", RecordText(99).substr(0, 120)},
        {"a document type", "<?xml version=\"1.0\"?><!DOCTYPE SaveState [<!ENTITY e \"1\">]><SaveState/>"},
        {"broken json", "{\"money\": 5"},
        {"json of the wrong kind", "{\"money\": \"five\"}"},
        {"json out of range", "{\"money\": 4294967296}"},
        {"json beyond any double", "{\"money\": 1e400}"},
        {"json nested 100 000 deep",
         "{\"cars\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"json field given twice", "{\"money\": 5, \"money\": 6}"},
        {"text before the root", "junk" + RecordText(5)},
        {"text after the root", RecordText(5) + "junk"},
        {"bytes after a nul", RecordText(5) + std::string(1, '\0') + "junk"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored again for each case, so a text wrongly accepted in one case cannot make the
        // following ones fail too.
        Store(original);
        WriteFileBytes(dir_ / "import.txt", c.text);
        const CommandResult r = RunInProcess(Args({"save", "import", dir_ / "import.txt"}));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("is not a save record"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was stored"), std::string::npos) << r.err;
        EXPECT_EQ(StoredText(), original);
    }
}

TEST_F(SaveCommand, ImportRefusesWhatIsNoFileOrTooLargeAndKeepsTheStoredOne) {
    const std::string original = RecordText(1234);
    Store(original);
    std::filesystem::create_directory(dir_ / "folder");
    // One byte over the limit, the smallest size that has to be refused.
    WriteFileBytes(dir_ / "huge.xml", std::string(SaveTool::kMaxImportBytes + 1, ' '));
    // /dev/zero never reaches an end of file, so an import that read to the end before checking
    // would not return.
    for (const char* source : {"folder", "huge.xml", "/dev/zero"}) {
        SCOPED_TRACE(source);
        const std::string path = source[0] == '/' ? std::string(source) : dir_ / source;
        const CommandResult r = RunInProcess(Args({"save", "import", path}));
        EXPECT_EQ(r.code, 1);
        // The first letter of the source picks the expected reason: 'f' for the folder, '/' for
        // the device, anything else for the oversized file. A new source needs a first letter that
        // fits this choice.
        const char* why = source[0] == 'f'   ? "is a folder"
                          : source[0] == '/' ? "is a character device, not a regular file"
                                             : "is larger than 4 MiB";
        EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was stored"), std::string::npos) << r.err;
        EXPECT_EQ(StoredText(), original);
    }
    // Endless standard input ends the same way.
    const CommandResult r =
        RunInProcess(Args({"save", "import", "-"}), std::string(SaveTool::kMaxImportBytes + 1, 'x'));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is larger than"), std::string::npos) << r.err;
}

TEST_F(SaveCommand, ImportQuotesOnlyTheStartOfAHugeBadValue) {
    // 1 << 20 is 1,048,576 digits, well below the 4 MiB import limit, so the refusal comes from
    // the value and not from the file's size.
    const std::string huge(1 << 20, '7');
    struct Case {
        std::string text;
        const char* shows;
    };
    // The first two messages must quote the start of the value, opening quote mark included; a
    // list is described by its count instead of its contents.
    const Case cases[] = {{"<SaveState><money>x" + huge + "</money></SaveState>", "\"x7777"},
                          {"{\"money\": \"" + huge + "\"}", "\"7777"},
                          {"{\"cars\": [\"" + huge + "\"]}", "a list of 1 values"}};
    for (const Case& c : cases) {
        WriteFileBytes(dir_ / "import.txt", c.text);
        const CommandResult r = RunInProcess(Args({"save", "import", dir_ / "import.txt"}));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.shows), std::string::npos) << r.err.substr(0, 300);
        // The bound holds for the whole message, so a megabyte of input cannot flood the terminal.
        // The failure output is cut to 300 characters for the same reason.
        EXPECT_LT(r.err.size(), 500u) << r.err.substr(0, 300);
    }
}

TEST_F(SaveCommand, ImportStoresAnXmlTextAsGivenAndAJsonRecordAsItsXml) {
    const std::string xml = RecordText(777);
    WriteFileBytes(dir_ / "record.xml", xml);
    CommandResult r = RunInProcess(Args({"save", "import", dir_ / "record.xml"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(StoredText(), xml);

    // What `save show --json` prints reads back in, through a file or standard input.
    r = RunInProcess(Args({"save", "show", "--json"}));
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json json = nlohmann::json::parse(r.out);
    // Differs from the 777 imported first, so the check below cannot pass on the old record.
    json["money"] = 4321;
    r = RunInProcess(Args({"save", "import", "-"}), json.dump());
    ASSERT_EQ(r.code, 0) << r.err;
    // The JSON import is compared by fields, after reading the stored text as XML, while the XML
    // import above had to match byte for byte.
    const std::optional<SaveState> stored = Helper<SaveState>::Deserialize(StoredText());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->money, 4321);
    ASSERT_TRUE(stored->cars);
    EXPECT_EQ(*stored->cars, (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(SaveCommand, ShowJsonPrintsOneObjectKeyedByTheRecordFields) {
    Store(RecordText(50));
    const CommandResult r = RunInProcess(Args({"save", "show", "--json"}));
    ASSERT_EQ(r.code, 0) << r.err;
    // ordered_json keeps the keys in the order they were printed; plain nlohmann::json would sort
    // them and hide a change of order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(r.out);
    ASSERT_TRUE(json.is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"firstGameRun",
                                              "bigMoneyPickupsInitialized",
                                              "money",
                                              "cars",
                                              "bigMoneyPickup",
                                              "bigMoneyCollectedTotal",
                                              "mbAchieveReward",
                                              "qualityGraphics",
                                              "cameraViewDistance",
                                              "youtubeButtonPressed",
                                              "instagramButtonPressed",
                                              "facebookButtonPressed",
                                              "twitterButtonPressed",
                                              "userAcceptedPrivacyPolicy",
                                              "userConsentPersonalisedAds",
                                              "policeMissionsList",
                                              "checkpointsMissionsList",
                                              "collectMissionsList",
                                              "vanMissionsList",
                                              "busMissionsList",
                                              "taxiMissionsList"}));
    EXPECT_EQ(json.at("money"), 50);
    EXPECT_EQ(json.at("cars"), nlohmann::json::array({1, 0, 1}));
    // RecordText leaves this list unset: an unset field is printed as null, its key still present.
    EXPECT_TRUE(json.at("taxiMissionsList").is_null());
    EXPECT_EQ(json.at("cameraViewDistance").get<double>(), 350.0);
}

TEST_F(SaveCommand, ShowWithoutARecordSaysSo) {
    CommandResult r = RunInProcess(Args({"save", "show"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("no save record"), std::string::npos) << r.out;

    r = RunInProcess(Args({"save", "show", "--json"}));
    EXPECT_EQ(r.code, 0);
    // Standard output must stay valid JSON even without a record, so it holds null and the message
    // goes to standard error.
    EXPECT_EQ(nlohmann::json::parse(r.out), nullptr);
    EXPECT_NE(r.err.find("no save record"), std::string::npos) << r.err;

    // Export has no text to hand over here, so unlike show it fails.
    r = RunInProcess(Args({"save", "export"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no save record"), std::string::npos) << r.err;
}

TEST_F(SaveCommand, AnUnreadableStoredRecordIsReportedAndExportedAsItIs) {
    Store("<SaveState><money>oops</money></SaveState>");
    CommandResult r = RunInProcess(Args({"save", "show", "--json"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    // Export hands out the text without needing to parse it, so a record that show rejects can
    // still be rescued.
    r = RunInProcess(Args({"save", "export"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "<SaveState><money>oops</money></SaveState>");
}

TEST_F(SaveCommand, ExportPrintsTheStoredTextExactlyAndResetDeletesIt) {
    const std::string xml = RecordText(10);
    Store(xml);
    CommandResult r = RunInProcess(Args({"save", "export"}));
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.out, xml);
    r = RunInProcess(Args({"save", "reset"}));
    ASSERT_EQ(r.code, 0);
    // The fallback coming back proves that the key itself is gone.
    EXPECT_EQ(StoredText(), "<none>");
}

TEST_F(SaveCommand, BinaryImportRefusalExitsOneAndKeepsTheRecord) {
    const std::string original = RecordText(5);
    Store(original);
    WriteFileBytes(dir_ / "bad.xml", "<nope/>");
    const CommandResult r = RunBinary(Args({"save", "import", dir_ / "bad.xml"}), dir_);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_EQ(StoredText(), original);
}

}  // namespace
}  // namespace citydrive::testing

namespace citydrive::testing {
namespace {

// Each headless run meets a damaged record, must still exit with 0 and must set the text aside.
// The second text has to land under a numbered key, since reusing "save.corrupt" would destroy the
// first.
TEST_F(SaveCommand, TwoDamagedRecordsInTurnAreBothKeptAndShowNamesEachOfThem) {
    // One text has a mismatched closing tag, the other breaks off inside a number; they differ so
    // that the checks can tell which was kept where.
    const std::string older = "<SaveState><money>250000</money><cars><int>1</cars></SaveState>";
    const std::string newer = "<SaveState><money>12";
    for (const std::string& damaged : {older, newer}) {
        Store(damaged);
        const CommandResult play = RunInProcess(Args({"play", "--headless", "--seconds", "0.2"}));
        EXPECT_EQ(play.code, 0) << play.err;
    }
    // `prefs get` ends its output with a newline, which `save export` does not add.
    EXPECT_EQ(RunInProcess(Args({"prefs", "get", "save.corrupt"})).out, older + "\n");
    EXPECT_EQ(RunInProcess(Args({"prefs", "get", "save.corrupt.2"})).out, newer + "\n");
    const CommandResult show = RunInProcess(Args({"save", "show"}));
    EXPECT_EQ(show.code, 0) << show.err;
    EXPECT_NE(show.err.find("kept under \"save.corrupt\""), std::string::npos) << show.err;
    EXPECT_NE(show.err.find("kept under \"save.corrupt.2\""), std::string::npos) << show.err;
}

}  // namespace
}  // namespace citydrive::testing
