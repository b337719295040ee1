// The device store on disk: durable, private, and never destructive with a file it does not recognise.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/preference_batch.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

using testing::FileMode;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Tests the SQLite-backed store through its own methods and from outside, with raw SQL, file
// bytes, modes and folder listings. Each test works in its own temporary folder, and closing and
// reopening a store there stands for a restart. RunSql prepares or alters files without going
// through the store, and ErrorOpening turns a refused opening into its message, so tests can check
// both the reason and that the path is named. The foreign-file table feeds one parametrised test
// that compares the folder before and after a refusal.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A fatal assertion returns from this function only, so the calling test carries on after a
    // failed open.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must go back through its own free, which accepts the
    // null left by a successful call.
    sqlite3_free(error);
    sqlite3_close(db);
}

// An empty result means the store opened. Only PreferenceStoreError is caught; another exception
// type escapes and fails the test that called this.
std::string ErrorOpening(const std::string& path) {
    try {
        SqlitePreferenceStore store(path);
    } catch (const PreferenceStoreError& error) {
        return error.what();
    }
    return "";
}

TEST(SqlitePreferenceStore, ValuesSurviveReopening) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    {
        SqlitePreferenceStore store(path);
        store.SetString("save", "<SaveState><money>1500</money></SaveState>");
        store.SetInt("PlayerTotalMoney", 700);
        store.SetFloat("volume", 0.1f);
        // Written and then deleted, so its absence after reopening shows that deletions reach the
        // file as well.
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetString("save"), "<SaveState><money>1500</money></SaveState>");
    EXPECT_EQ(store.GetInt("PlayerTotalMoney"), 700);
    // 0.1f has no exact binary form, so this exact comparison catches a value that lost bits on
    // its way through the file.
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);
    EXPECT_FALSE(store.HasKey("gone"));
    // Keys come back sorted, not in the order written: the capital P sorts before the lower-case
    // names although save was set first.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"PlayerTotalMoney", "save", "volume"}));
}

TEST(SqlitePreferenceStore, TwoOpenStoresSeeEachOthersWrites) {
    // The game and the `citydrive prefs` tool may have the same file open.
    TempDir dir;
    SqlitePreferenceStore game(dir / "prefs.db");
    SqlitePreferenceStore tool(dir / "prefs.db");
    game.SetInt("a", 1);
    // Both stores were open before the write, so one that answered from values loaded at opening
    // would fail here.
    EXPECT_EQ(tool.GetInt("a"), 1);
    tool.DeleteAll();
    EXPECT_FALSE(game.HasKey("a"));
}

TEST(SqlitePreferenceStore, CreatesPrivateFileAndFoldersInWalMode) {
    TempDir dir;
    const std::string path = dir / "data/citydrive/prefs.db";
    SqlitePreferenceStore store(path);
    // A write comes before the checks so that the log file exists when its mode is read.
    store.SetInt("a", 1);
    EXPECT_EQ(store.JournalMode(), "wal");
    EXPECT_EQ(FileMode(path), 0600u);
    EXPECT_EQ(FileMode(dir / "data"), 0700u);
    EXPECT_EQ(FileMode(dir / "data/citydrive"), 0700u);
    // SQLite gives its journal the database's mode.
    EXPECT_EQ(FileMode(path + "-wal"), 0600u);
}

TEST(SqlitePreferenceStore, CreatesTheFilePrivateWhateverTheUmask) {
    TempDir dir;
    // A umask of 0 removes no permission bits, so 0600 has to come from the store itself. The
    // umask belongs to the whole process, so it is put back before the checks.
    const mode_t old = ::umask(0);
    SqlitePreferenceStore store(dir / "prefs.db");
    ::umask(old);
    EXPECT_EQ(FileMode(dir / "prefs.db"), 0600u);
}

TEST(SqlitePreferenceStore, CommittedWriteSurvivesSigkill) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened in the child, because an SQLite connection must not be carried across a fork.
        SqlitePreferenceStore store(path);
        // SIGKILL cannot be caught, so no destructor runs and no connection is closed. What the
        // parent finds is what had reached the system by the time each setter returned.
        store.SetString("save", "<money>900</money>");
        store.SetInt("PlayerTotalMoney", 900);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the kill fails. It keeps the child from running on into the parent's
        // half of the test, and the parent then reports an exit where it expected a signal.
        std::_Exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetString("save"), "<money>900</money>");
    EXPECT_EQ(store.GetInt("PlayerTotalMoney"), 900);
}

// Files that are not this store's database: each is refused with its path, and left byte for byte.
struct ForeignFile {
    // Also becomes the last part of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Creates the file at the given path and must leave no connection open, since the test
    // compares the folder before and after.
    std::function<void(const std::string& path)> make;
    const char* expected;  // part of the message
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ForeignFile& file, std::ostream* out) {
    *out << file.name;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    // Directory iteration has no defined order, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
}

std::string RandomBytes(size_t count) {
    // The fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

const ForeignFile kForeignFiles[] = {
    {"RandomBytes", [](const std::string& p) { WriteFileBytes(p, RandomBytes(8192)); }, "not a database"},
    {"ShortText", [](const std::string& p) { WriteFileBytes(p, "hello\n"); }, "not a database"},
    {"XmlSaveText",
     [](const std::string& p) {
         // The padding makes this text longer than the 100-byte header of an SQLite database,
         // which the ShortText case is not.
         WriteFileBytes(
             p, "<?xml version=\"1.0\"?>\n<SaveState><money>5</money></SaveState>\n" + std::string(600, ' '));
     },
     "not a database"},
    {"TruncatedDatabase",
     [](const std::string& p) {
         {
             // The inner block closes the store before the file is read. Closing the last
             // connection copies the log into the main file, which by then holds 200 values of 300
             // characters, enough for many pages.
             SqlitePreferenceStore store(p);
             for (int i = 0; i < 200; ++i) store.SetString("k" + std::to_string(i), std::string(300, 'x'));
         }
         const std::string bytes = ReadFileBytes(p);
         // Keeping the first half leaves the header intact, so the file still looks like a
         // database and must be refused as damaged, not as a foreign format.
         WriteFileBytes(p, bytes.substr(0, bytes.size() / 2));
         ::unlink((p + "-wal").c_str());
         ::unlink((p + "-shm").c_str());
     },
     "damaged"},
    {"OtherProgramsDatabase",
     [](const std::string& p) { RunSql(p, "CREATE TABLE scores (name TEXT, points INT)"); },
     "another program"},
    {"OtherProgramsEmptyPrefsTable",
     [](const std::string& p) { RunSql(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)"); },
     "another program"},
    {"NewerSchemaVersion",
     [](const std::string& p) {
         { SqlitePreferenceStore store(p); }
         // The tables stay as the store made them, so the version number alone has to cause the
         // refusal.
         RunSql(p, "PRAGMA user_version = 2");
     },
     "schema version 2"},
    {"ExtraTable",
     [](const std::string& p) {
         { SqlitePreferenceStore store(p); }
         // The version stays as the store wrote it, so only a look at the tables can reveal the
         // difference.
         RunSql(p, "CREATE TABLE extra (x)");
     },
     "unknown layout"},
};

class SqliteForeignFile : public ::testing::TestWithParam<ForeignFile> {};

TEST_P(SqliteForeignFile, IsRefusedWithItsPathAndLeftAsItWas) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    GetParam().make(path);
    const std::string before = ReadFileBytes(path);
    const unsigned modeBefore = FileMode(path);
    const auto entriesBefore = FolderEntries(dir.path());
    // Guards the cases themselves: an empty file is accepted as a new store, so a maker that wrote
    // nothing would test the wrong thing.
    ASSERT_FALSE(before.empty());

    const std::string message = ErrorOpening(path);
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(path), before);
    // The store gives its own files mode 0600, so this catches one that tightens the mode before
    // deciding whether the file is its own.
    EXPECT_EQ(FileMode(path), modeBefore);
    // Catches log, shared-memory or backup files left beside a refused file.
    EXPECT_EQ(FolderEntries(dir.path()), entriesBefore);

    // Asking again changes nothing either: the file is never "repaired" behind the player's back.
    EXPECT_FALSE(ErrorOpening(path).empty());
    EXPECT_EQ(ReadFileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteForeignFile, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SqlitePreferenceStore, AnEmptyFileBecomesANewStore) {
    TempDir dir;
    // SQLite treats a file of zero length as a new database, so there is no content here to
    // protect.
    WriteFileBytes(dir / "prefs.db", "");
    SqlitePreferenceStore store(dir / "prefs.db");
    store.SetInt("a", 1);
    EXPECT_EQ(store.GetInt("a"), 1);
}

TEST(SqlitePreferenceStore, UnusablePathsGiveAClearError) {
    TempDir dir;
    WriteFileBytes(dir / "plainfile", "x");
    ::mkdir((dir / "folder").c_str(), 0700);
    struct Case {
        std::string path;
        const char* expected;
    };
    // The first two paths need a folder where a plain file stands, once as the direct parent and
    // once further up.
    const Case cases[] = {
        {dir / "plainfile/prefs.db", "cannot create the folder"},
        {dir / "plainfile/deeper/prefs.db", "cannot create the folder"},
        {dir / "folder", "is a folder"},
        {"", "no path"},
    };
    for (const Case& c : cases) {
        const std::string message = ErrorOpening(c.path);
        // The quotes make the empty path checkable too: for it the message must contain a pair of
        // quotes with nothing between them, while a bare search for an empty string would match
        // any message.
        EXPECT_NE(message.find("'" + c.path + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    EXPECT_EQ(ReadFileBytes(dir / "plainfile"), "x");
}

TEST(SqlitePreferenceStore, ReadOnlyFolderGivesAClearError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    ::mkdir((dir / "locked").c_str(), 0500);
    // Mode 0500 lets the owner enter and list the folder but not create a file in it.
    const std::string message = ErrorOpening(dir / "locked/prefs.db");
    EXPECT_NE(message.find(dir / "locked/prefs.db"), std::string::npos) << message;
    EXPECT_NE(message.find("Permission denied"), std::string::npos) << message;
}

TEST(SqlitePreferenceStore, AWriteThatCannotHappenThrowsAndKeepsTheOldValue) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    // The short wait keeps the test quick: five refused writes at up to 50 ms each come to about a
    // quarter of a second.
    SqlitePreferenceStore store(path, SqlitePreferenceStore::Options{.busyTimeoutMs = 50});
    store.SetString("save", "old");

    // Another process holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
    // block nobody here.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const auto expectWriteFails = [&](const std::function<void()>& write) {
        try {
            write();
            // Records the failure without throwing, so the remaining kinds of write are still
            // tried.
            ADD_FAILURE() << "the write reported success";
        } catch (const PreferenceStoreError& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("locked"), std::string::npos) << error.what();
        }
    };
    expectWriteFails([&] { store.SetString("save", "new"); });
    expectWriteFails([&] { store.SetInt("PlayerTotalMoney", 1); });
    expectWriteFails([&] { store.DeleteKey("save"); });
    expectWriteFails([&] { store.DeleteAll(); });
    expectWriteFails(
        [&] { store.Apply(PreferenceBatch().SetInt("PlayerTotalMoney", 2).SetString("save", "x")); });
    // Readers are not blocked by a writer in WAL mode.
    EXPECT_EQ(store.GetString("save"), "old");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same store object must work again once the lock is gone, without being reopened.
    store.SetString("save", "new");
    EXPECT_EQ(store.GetString("save"), "new");
}

// A file written by earlier builds: 4 KiB pages and the kinds checked through an IN list.
TEST(SqlitePreferenceStore, AFileOfAnEarlierLayoutStillReadsAndWrites) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    RunSql(path,
           "PRAGMA page_size = 4096; PRAGMA journal_mode = WAL;"
           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,"
           " kind TEXT NOT NULL CHECK (kind IN ('int', 'float', 'text')),"
           " value NOT NULL CHECK ((kind = 'text') = (typeof(value) = 'text'))) WITHOUT ROWID;"
           "PRAGMA application_id = 1128550470; PRAGMA user_version = 1;"
           "INSERT INTO prefs VALUES ('save', 'text', '<SaveState />');");
    {
        SqlitePreferenceStore store(path);
        EXPECT_EQ(store.GetString("save"), "<SaveState />");
        // 5000 characters do not fit in one 4096-byte page, so the value has to spill onto further
        // pages of the old size.
        store.SetString("save", std::string(5000, 'x'));
        store.SetInt("PlayerTotalMoney", 5);
    }
    SqlitePreferenceStore store(path);
    EXPECT_EQ(store.GetString("save"), std::string(5000, 'x'));
    EXPECT_EQ(store.GetInt("PlayerTotalMoney"), 5);
}

// The table itself refuses rows the store could not read back, whoever writes them.
TEST(SqlitePreferenceStore, TheTableRefusesRowsOfNoKnownKind) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    { SqlitePreferenceStore store(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A CHECK that evaluates to NULL passes in SQL, so the row with a NULL kind needs the column's
    // NOT NULL to stop it. 'Int' shows that kinds are compared case-sensitively.
    for (const char* row : {"('a', 'bool', 1)", "('a', 'Int', 1)", "('a', '', 1)", "('a', 'int', 'one')",
                            "('a', 'float', 'x')", "('a', 'text', 5)", "('a', NULL, 1)"}) {
        const std::string sql = std::string("INSERT INTO prefs VALUES ") + row;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_CONSTRAINT) << row;
    }
    // The same statement with matching kinds succeeds, which shows that the rows above failed for
    // their values and not for their form.
    for (const char* row : {"('i', 'int', 1)", "('f', 'float', 2)", "('t', 'text', 'x')"}) {
        const std::string sql = std::string("INSERT INTO prefs VALUES ") + row;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << row;
    }
    sqlite3_close(db);
}

// Every save appends to the log; it must be copied back and reused, not grow for as long as the game runs.
TEST(SqlitePreferenceStore, TheLogStaysBoundedOverManySaves) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    SqlitePreferenceStore store(path);
    std::string record(3000, '0');
    // 6000 saves of 3000 bytes write about 18 MB, well over the 5 MiB allowed below, so a log that
    // was only appended to would fail.
    for (int i = 0; i < 6000; ++i) {
        // Changes one character so that consecutive saves differ and none could be skipped as
        // unchanged.
        record[10] = static_cast<char>('0' + i % 10);
        store.SetString("save", record);
    }
    // Measured while the store is open, because closing the last connection normally removes the
    // log.
    EXPECT_LT(std::filesystem::file_size(path + "-wal"), 5u << 20);
    EXPECT_EQ(store.GetString("save"), record);
}

// Rows the table lets through but no setter writes: never guessed at, never fatal, always deletable.
TEST(SqlitePreferenceStore, HandEditedRowsAreTakenAsAbsentReportedAndDeletable) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    { SqlitePreferenceStore store(path); }
    RunSql(path,
           "INSERT INTO prefs VALUES ('big', 'int', 1099511627776);"
           "INSERT INTO prefs VALUES ('real', 'int', 1.5);"
           "INSERT INTO prefs VALUES ('pattern', 'float', 0.5);"
           "INSERT INTO prefs VALUES ('bytes', 'int', x'00ff');");
    // Declared before the store because the warning callback holds a reference to it.
    std::vector<std::string> warnings;
    SqlitePreferenceStore store(path,
                                {.warn = [&](const std::string& message) { warnings.push_back(message); }});
    // The first value is 2 to the power 40, past the 32-bit maximum of 2147483647. The last shows
    // that bytes are reported as an SQL blob literal.
    const struct {
        const char* key;
        const char* stored;
    } rows[] = {{"big", "1099511627776"}, {"real", "1.5"}, {"pattern", "0.5"}, {"bytes", "x'00ff'"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(store.HasKey(row.key));
        EXPECT_EQ(store.KindOf(row.key), PreferenceKind::Unreadable);
        // The fallbacks differ from 0 and from empty text, so the checks can tell the caller's
        // default from a built-in one.
        EXPECT_EQ(store.GetInt(row.key, -7), -7);
        EXPECT_EQ(store.GetFloat(row.key, 2.5f), 2.5f);
        EXPECT_EQ(store.GetString(row.key, "none"), "none");
        EXPECT_EQ(store.StoredText(row.key), row.stored);
    }
    ASSERT_EQ(warnings.size(), std::size(rows)) << "one warning per key, not one per read";
    // Warnings arrive in reading order, so the first one belongs to the first row and must name
    // both the key and the value found.
    EXPECT_NE(warnings[0].find("'big'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("1099511627776"), std::string::npos) << warnings[0];

    for (const auto& row : rows) store.DeleteKey(row.key);
    EXPECT_TRUE(store.Keys().empty());
}

TEST(SqlitePreferenceStoreDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG_DATA_HOME counts as unset and falls back to HOME, and a trailing
    // slash must not be doubled in the result.
    const Case cases[] = {
        {"/data/x", "/home/p", "/data/x/citydrive/prefs.db"},
        {"/data/x/", "/home/p", "/data/x/citydrive/prefs.db"},
        {nullptr, "/home/p", "/home/p/.local/share/citydrive/prefs.db"},
        {"", "/home/p", "/home/p/.local/share/citydrive/prefs.db"},
        {"relative/dir", "/home/p", "/home/p/.local/share/citydrive/prefs.db"},
    };
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // calls below. The pointers are later used only to tell unset from set.
    const std::string xdgBefore = savedXdg ? savedXdg : "";
    const std::string homeBefore = savedHome ? savedHome : "";
    for (const Case& c : cases) {
        if (c.xdg) {
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(SqlitePreferenceStore::DefaultPath(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    // A variable that was unset is unset again, not left empty, so later tests in this process see
    // the environment they started with.
    savedXdg ? ::setenv("XDG_DATA_HOME", xdgBefore.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    savedHome ? ::setenv("HOME", homeBefore.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace citydrive
