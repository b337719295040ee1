// The command on a store that is full, read-only, locked by another program, or holding rows it cannot read:
// play, screenshot and the tools start, say what is wrong, read what can be read and never abort.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "app_test_support.h"
#include "platform/private_mount.h"
#include "platform/sqlite_preference_store.h"
#include "state/helper.h"
#include "state/save_state.h"

namespace citydrive::testing {
namespace {

// Puts preference stores into bad states and runs the command on them, checking exit codes,
// messages and what the store holds afterwards. Seed writes a good record, RunSql plants rows
// behind the store class's back, and WithStore points a command line at the file. Tests that need
// a full or read-only disk run their body in a private mount, gather problems in Findings and
// return them as text; the others assert directly.
const std::string kRecord = "<?xml version=\"1.0\"?><SaveState><money>1500</money></SaveState>";

// Takes the arguments by value, so the caller's list stays as it was and can be used again in a
// loop.
std::vector<std::string> WithStore(std::vector<std::string> args, const std::string& path) {
    args.push_back("--prefs");
    args.push_back(path);
    return args;
}

// The store object is gone when this returns, so the command that follows does not share the file
// with an open connection of the test.
void Seed(const std::string& path) {
    SqlitePreferenceStore store(path);
    store.SetString("save", kRecord);
}

void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

/// The game's starts on the store at `path`, in the child: each must end normally.
void ExpectTheGameStarts(const std::string& path, Findings& found) {
    // Nothing can be created below /dev/null, since it is not a directory. The screenshot run
    // therefore has to get as far as writing its picture, and its error must name none.png.
    for (const auto& args :
         {std::vector<std::string>{"play", "--headless", "--seconds", "2"},
          std::vector<std::string>{"screenshot", "--out", "/dev/null/none.png", "--frames", "2"}}) {
        const CommandResult r = RunInProcess(WithStore(args, path));
        // A screenshot that cannot write its picture fails, but only for that reason.
        const bool started = args[0] == "play" ? r.code == 0 : r.err.find("none.png") != std::string::npos;
        found.Expect(started, args[0] + " did not start: " + std::to_string(r.code) + " " + r.err);
        // Checked apart from the exit code: a disk or lock problem must not be reported as a file
        // of the wrong kind.
        found.Expect(r.err.find("not a preference database") == std::string::npos, args[0] + ": " + r.err);
    }
}

TEST(StoreFaultsCommand, ADiskWith32KiBFreeOrNoneAtAllStartsTheGameAndKeepsTheStoreReadable) {
    ExpectAllWellInPrivateMount(512 << 10, [](const std::string& folder) {
        // Problems are collected as text because a gtest failure recorded in a child process would
        // not reach the parent's result.
        Findings found;
        const std::string path = folder + "/prefs.db";
        Seed(path);
        // The store is seeded while there is still room; then the disk is filled twice, leaving
        // 32768 bytes and then none.
        for (const size_t free : {size_t{32} << 10, size_t{0}}) {
            FillLeaving(folder, free);
            ExpectTheGameStarts(path, found);
            // Reading the record must work even with no byte free.
            const CommandResult show = RunInProcess(WithStore({"save", "show", "--json"}, path));
            found.Expect(show.code == 0, "save show: " + show.err);
        }
        // Runs after the loop, with nothing left on the disk. Unlike save show it has to write, so
        // it must fail and give the reason.
        const CommandResult reset = RunInProcess(WithStore({"save", "reset"}, path));
        found.Expect(reset.code == 1 && reset.err.find("no space left on the device") != std::string::npos,
                     "save reset on a full disk: " + reset.err);
        return found.text();
    });
}

TEST(StoreFaultsCommand, AStoreOnAReadOnlyMountIsReadAndChangingItSaysReadOnly) {
    ExpectAllWellInPrivateMount(512 << 10, [](const std::string& folder) {
        Findings found;
        const std::string path = folder + "/prefs.db";
        Seed(path);
        // Comes after Seed, which needs a writable folder. A remount that fails is returned as a
        // finding, so the test cannot pass without having tried a read-only store.
        if (!MakeReadOnly(folder)) return std::string("cannot remount read-only");
        const CommandResult show = RunInProcess(WithStore({"save", "show"}, path));
        found.Expect(show.code == 0 && show.out.find("1500") != std::string::npos, "save show: " + show.err);
        const CommandResult exported = RunInProcess(WithStore({"save", "export"}, path));
        EXPECT_EQ(exported.code, 0) << exported.err;
        EXPECT_EQ(exported.out, kRecord);
        found.Expect(exported.code == 0 && exported.out == kRecord, "save export: " + exported.err);
        for (const auto& change :
             {std::vector<std::string>{"save", "reset"}, std::vector<std::string>{"prefs", "delete-all"}}) {
            const CommandResult r = RunInProcess(WithStore(change, path));
            found.Expect(r.code == 1 && r.err.find("read-only") != std::string::npos,
                         change[1] + ": " + r.err);
            // "not an error" is SQLite's text for a connection without an error; finding it here
            // would mean that the real cause was lost before the message was made.
            found.Expect(r.err.find("not an error") == std::string::npos, change[1] + ": " + r.err);
        }
        ExpectTheGameStarts(path, found);
        return found.text();
    });
}

TEST(StoreFaultsCommand, ADemoRoundOnADiskThatFillsUpSaysWhatWasNotKeptAndFails) {
    // Room for the store and a few of the round's saves: the rest of what the autopilot earns is refused.
    ExpectAllWellInPrivateMount(400 << 10, [](const std::string& folder) {
        Findings found;
        const std::string path = folder + "/prefs.db";
        { SqlitePreferenceStore created(path); }
        // The store is created first, so its tables exist before space runs short; 64 KiB is then
        // left for the saves.
        FillLeaving(folder, 64 << 10);
        TempDir work;
        const CommandResult demo =
            RunBinary(WithStore({"demo", "--headless", "--seed", "1"}, path), work, {}, 900);
        found.Expect(demo.code == 1, "the demo exited " + std::to_string(demo.code));
        found.Expect(demo.out.find("result: success") == std::string::npos, "the demo reported success");
        found.Expect(demo.out.find("result: failure") != std::string::npos, "no result line: " + demo.out);
        const size_t problem = demo.out.find("problem: what the run did was not kept: the store holds ");
        found.Expect(problem != std::string::npos,
                     "the loss is not told: " + demo.out.substr(demo.out.size() / 2));
        // What the store holds is less than the money the run reported last.
        const size_t total = demo.out.rfind("money total: ");
        // The last total in the output counts, hence rfind. "money total: " is 13 characters long,
        // and stol stops at the first character after the number. Without such a line the value is
        // 0, which fails the check below.
        const long reported = total == std::string::npos ? 0 : std::stol(demo.out.substr(total + 13));
        const CommandResult show = RunInProcess(WithStore({"save", "show", "--json"}, path));
        const size_t money = show.out.find("\"money\": ");
        // The quoted key with its colon and space takes 9 characters. A record without money
        // counts as 0 kept.
        const long kept = money == std::string::npos ? 0 : std::stol(show.out.substr(money + 9));
        found.Expect(reported > 0 && kept < reported,
                     "kept " + std::to_string(kept) + " of " + std::to_string(reported));
        return found.text();
    });
}

TEST(StoreFaultsCommand, AStoreLockedByAnotherProgramLongerThanTheWaitDoesNotStopTheGame) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    Seed(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once without changing anything: other connections can still
    // read the record but cannot write until the rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const CommandResult r = RunInProcess(WithStore(
        {"play", "--headless", "--scene", "City", "--seconds", "1", "--dump", dir / "dump.json"}, path));
    EXPECT_EQ(r.code, 0) << r.err;
    // The refused save is looked for in the dump, since the run itself ends with code 0.
    const std::string dump = ReadFileBytes(dir / "dump.json");
    EXPECT_NE(dump.find("could not be saved"), std::string::npos) << dump.substr(0, 2000);
    EXPECT_NE(dump.find("another program holds the store locked"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Opened after the lock is released; the seeded record must have come through unchanged.
    EXPECT_NE(SqlitePreferenceStore(path).GetString("save").find("<money>1500</money>"), std::string::npos);
}

TEST(StoreFaultsCommand, AnAdsConsentFileThatIsAFifoDoesNotHoldTheStart) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here.
    ASSERT_EQ(::mkfifo((dir / "ads-consent").c_str(), 0600), 0);
    const CommandResult r =
        RunBinary({"play", "--headless", "--seconds", "1", "--prefs", dir / "prefs.db"}, dir, {}, 60);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("is not a plain file"), std::string::npos) << r.err;
}

TEST(StoreFaultsCommand, RowsTheReaderCannotTakeNeverStopAStartAndTheToolsCanDeleteThem) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    { SqlitePreferenceStore created(path); }
    // Both rows claim to be an int, but 1099511627776 is 2^40, beyond 32 bits, and 2.5 is not
    // whole.
    RunSql(path,
           "INSERT INTO prefs VALUES ('save', 'int', 1099511627776);"
           "INSERT INTO prefs VALUES ('PlayerTotalMoney', 'int', 2.5);");
    const CommandResult play = RunInProcess(WithStore({"play", "--headless", "--seconds", "1"}, path));
    EXPECT_EQ(play.code, 0) << play.err;
    {
        SqlitePreferenceStore store(path);
        // Starting the game moved the value it could not read aside, as text, and put a fresh
        // record under "save".
        EXPECT_EQ(store.GetString("save.corrupt"), "1099511627776");
        EXPECT_TRUE(Helper<SaveState>::Deserialize(store.GetString("save")));
    }
    const CommandResult list = RunInProcess(WithStore({"prefs", "list"}, path));
    // The listing still shows the raw value, with "unreadable" in place of the kind.
    EXPECT_NE(list.out.find("PlayerTotalMoney\tunreadable\t2.5"), std::string::npos) << list.out;
    EXPECT_EQ(RunInProcess(WithStore({"prefs", "delete", "PlayerTotalMoney"}, path)).code, 0);

    // Now the row is a proper float, only not a text, so it is the record that cannot be read.
    RunSql(path, "UPDATE prefs SET kind = 'float', value = 0.5 WHERE key = 'save';");
    const CommandResult show = RunInProcess(WithStore({"save", "show"}, path));
    EXPECT_EQ(show.code, 1);
    EXPECT_NE(show.err.find("cannot be read"), std::string::npos) << show.err;
    // Reset must remove the row without needing to understand it, or a bad record could not be
    // cleared.
    const CommandResult reset = RunInProcess(WithStore({"save", "reset"}, path));
    EXPECT_EQ(reset.code, 0) << reset.err;
    EXPECT_FALSE(SqlitePreferenceStore(path).HasKey("save"));
    EXPECT_FALSE(SqlitePreferenceStore(path).HasKey("PlayerTotalMoney"));
}

TEST(StoreFaultsCommand, RowsThatBreakTheTablesRulesAreReadAroundAndTheToolsCanDeleteThem) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    Seed(path);
    // Another program, with the table's checks switched off.
    RunSql(path,
           "PRAGMA ignore_check_constraints = 1;"
           "INSERT INTO prefs VALUES ('vendor1Sold', 'boolean', 3);"
           "INSERT INTO prefs VALUES ('PlayerTotalMoney', 'text', 700);"
           "UPDATE prefs SET kind = 'xml' WHERE key = 'save';");
    // The keys are expected in sorted order, capitals first, not in the order in which the rows
    // were written.
    const std::string rowsNamed =
        "the rows of keys 'PlayerTotalMoney', 'save', 'vendor1Sold' break the table's rules";

    // The record's own row is one of them: shown as a record that cannot be read, not a damaged store.
    const CommandResult show = RunInProcess(WithStore({"save", "show"}, path));
    EXPECT_EQ(show.code, 1) << show.err;
    EXPECT_NE(show.err.find(rowsNamed), std::string::npos) << show.err;
    EXPECT_NE(show.err.find("the stored save record cannot be read: the stored value is not a text"),
              std::string::npos)
        << show.err;
    EXPECT_EQ(show.err.find("damaged"), std::string::npos) << show.err;
    const CommandResult exported = RunInProcess(WithStore({"save", "export"}, path));
    const CommandResult list = RunInProcess(WithStore({"prefs", "list"}, path));
    EXPECT_EQ(list.code, 0) << list.err;
    EXPECT_NE(list.out.find("vendor1Sold\tunreadable\t3"), std::string::npos) << list.out;

    // The game plays: the record read around is kept aside as text and a fresh one started.
    const CommandResult play = RunInProcess(WithStore({"play", "--headless", "--seconds", "0.5"}, path));
    EXPECT_EQ(play.code, 0) << play.err;
    {
        SqlitePreferenceStore store(path);
        // The UPDATE changed only the row's kind, so the full text of the record was still there
        // to be kept aside.
        EXPECT_EQ(store.GetString("save.corrupt"), kRecord);
        EXPECT_TRUE(Helper<SaveState>::Deserialize(store.GetString("save")));
    }
    EXPECT_EQ(RunInProcess(WithStore({"save", "show"}, path)).code, 0);
    const CommandResult deleted = RunInProcess(WithStore({"prefs", "delete", "vendor1Sold"}, path));
    EXPECT_EQ(deleted.code, 0) << deleted.err;
    // "save" is no longer named, because the game replaced that row. The message comes even though
    // the delete succeeds, and it still lists the row being deleted.
    EXPECT_NE(deleted.err.find("the rows of keys 'PlayerTotalMoney', 'vendor1Sold' break"), std::string::npos)
        << deleted.err;
    EXPECT_FALSE(SqlitePreferenceStore(path).HasKey("vendor1Sold"));
    const CommandResult all = RunInProcess(WithStore({"prefs", "delete-all"}, path));
    // Clears the last bad row too, PlayerTotalMoney, which was not deleted by name.
    EXPECT_EQ(all.code, 0) << all.err;
    EXPECT_TRUE(SqlitePreferenceStore(path).Keys().empty());
}

TEST(StoreFaultsCommand, DamageBesideRowsThatBreakTheRulesIsStillDamage) {
    // What the check finds besides such rows is not read around: the file is left untouched.
    TempDir dir;
    const std::string path = dir / "prefs.db";
    Seed(path);
    RunSql(path,
           "PRAGMA ignore_check_constraints = 1;"
           "INSERT INTO prefs VALUES ('odd', 'boolean', 3);");
    // The table's root page (the second) made to claim a page type that does not exist.
    std::string bytes = ReadFileBytes(path);
    // SQLite keeps its page size in bytes 16 and 17 of the file, high byte first: 0x10 0x00 is
    // 4096. The casts keep a byte above 0x7f from turning negative before the shift.
    const size_t pageSize =
        static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]);
    // Makes sure that there is a second page, so the write below stays inside the string.
    ASSERT_GE(bytes.size(), 2 * pageSize);
    // Pages are numbered from 1, so the second begins at offset pageSize, and its first byte holds
    // the page type.
    bytes[pageSize] = 0x7f;
    WriteFileBytes(path, bytes);
    // Deleting a row that breaks the rules works on an otherwise sound store, so the refusal here
    // comes from the damaged page.
    const CommandResult r = RunInProcess(WithStore({"prefs", "delete", "odd"}, path));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    // Compared byte for byte: the refused command must not have repaired or rewritten anything.
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

}  // namespace
}  // namespace citydrive::testing
