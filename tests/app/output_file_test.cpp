/*
 * Checks that OutputFile replaces a file completely or leaves it alone, and that it refuses any
 * path leading to a preference store. The fixture sets up two stores with a record in each: the
 * default one, under a temporary XDG_DATA_HOME, and store_ in the test's own folder. The tests
 * then call Check() and Write() and compare file contents, modes and folder listings with what was
 * there before. Some of them change state of the whole process, such as the environment, working
 * folder or file size limit, and must put it back for the tests that follow.
 */
#include "app/output_file.h"

#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {
namespace {

namespace fs = std::filesystem;

/// Names in a folder other than the temporary files a write leaves when it fails.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    // No name is filtered out, so a temporary file left behind shows up as an extra entry in the
    // comparisons below.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives no fixed order, so the names are sorted before lists are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

class OutputFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may no longer hold
        // after setenv.
        if (const char* home = std::getenv("XDG_DATA_HOME")) savedHome_ = home;
        // The player's default store lives here for the test, with a record in it.
        ASSERT_EQ(::setenv("XDG_DATA_HOME", home_.path().c_str(), 1), 0);
        // The variable has to be set before DefaultPath() is asked, or the record would go to the
        // user's real store. Each store object here lives for one statement only.
        SqlitePreferenceStore(SqlitePreferenceStore::DefaultPath()).SetString("save", "<SaveState />");
        SqlitePreferenceStore(store_).SetString("save", "<SaveState />");
    }
    void TearDown() override {
        if (savedHome_)
            ::setenv("XDG_DATA_HOME", savedHome_->c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
    }
    // Empty when the variable was not set at all, so that TearDown() unsets it instead of setting
    // it to an empty text.
    std::optional<std::string> savedHome_;
    TempDir home_;
    TempDir dir_;
    // Must stay below dir_: members are initialised in the order of declaration, and this one is
    // built from dir_.
    const std::string store_ = dir_ / "prefs.db";
};

TEST_F(OutputFileTest, EveryFileOfEitherStoreIsRefusedAndLeftAsItWas) {
    fs::create_symlink(store_, dir_ / "link.db");
    // A hard link is a second name for the same file, so resolving its path does not lead back to
    // prefs.db as it does for the symbolic link.
    fs::create_hard_link(store_, dir_ / "hard.db");
    // The folder has to exist for "sub/../prefs.db" to be a path the system can follow.
    fs::create_directory(dir_ / "sub");
    const std::string defaultStore = SqlitePreferenceStore::DefaultPath();
    const std::string cases[] = {
        store_,
        dir_ / "sub/../prefs.db",
        dir_ / "prefs.db-wal",  // exists while a store is open in WAL mode, or not: compared by path then
        dir_ / "prefs.db-shm",
        dir_ / "prefs.db-journal",
        dir_ / "ads-consent",
        dir_ / "prefs.db.lock",
        dir_ / "link.db",
        dir_ / "hard.db",
        defaultStore,
        defaultStore + "-wal",
    };
    const std::string before = ReadFileBytes(store_);
    const std::string defaultBefore = ReadFileBytes(defaultStore);
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const OutputFile output(path, store_);
        std::string error;
        EXPECT_FALSE(output.Check(error));
        EXPECT_NE(error.find("preference store"), std::string::npos) << error;
        // Cleared so that the message checked next can only come from Write() and not be left over
        // from Check().
        error.clear();
        EXPECT_FALSE(output.Write("overwritten", error));
        EXPECT_NE(error.find("preference store"), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFileBytes(store_), before);
    EXPECT_EQ(ReadFileBytes(defaultStore), defaultBefore);
    // Relative to the working folder as well.
    const fs::path cwd = fs::current_path();
    // The working folder belongs to the whole process. The checks before it is restored are
    // EXPECT, not ASSERT, so a failure there does not skip the restore.
    fs::current_path(dir_.path());
    std::string error;
    EXPECT_FALSE(OutputFile("./prefs.db", store_).Check(error));
    EXPECT_FALSE(OutputFile("prefs.db-wal", "prefs.db").Check(error));
    fs::current_path(cwd);
}

TEST_F(OutputFileTest, AFileIsReplacedWholeKeepingItsModeAndNothingElseIsLeft) {
    const std::string path = dir_ / "snapshot.json";
    std::string error;
    ASSERT_TRUE(OutputFile(path, store_).Write("first", error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "first");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(OutputFile(path, store_).Write("second, longer", error)) << error;
    EXPECT_EQ(ReadFileBytes(path), "second, longer");
    EXPECT_EQ(FileMode(path), 0640u);
    // Through a link, the file it names is replaced and the link stays.
    fs::create_symlink(path, dir_ / "link.json");
    ASSERT_TRUE(OutputFile(dir_ / "link.json", store_).Write("third", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.json"));
    EXPECT_EQ(ReadFileBytes(path), "third");
    EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"link.json", "prefs.db", "snapshot.json"}));
}

TEST_F(OutputFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    const std::string path = dir_ / "picture.png";
    WriteFileBytes(path, "old picture");
    const std::vector<std::string> before = Entries(dir_.path());
    std::string error;

    // A disk that is full after 4 KiB: the file size limit fails the write as a full disk would.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. While it is ignored, a write past the limit fails with
    // "File too large" instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; an ordinary user could not raise the hard limit again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 100000 bytes do not fit in 4096. The result is kept and judged only after the limit and the
    // signal handler are restored, so the test's own reporting does not run under them.
    const bool written = OutputFile(path, store_).Write(std::string(100000, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("picture.png: cannot write the file: File too large"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), "old picture");
    EXPECT_EQ(Entries(dir_.path()), before);

    // On Linux, /dev/full can be opened but every write to it fails as if the disk were full. The
    // other targets are refused for the path itself.
    const std::pair<std::string, const char*> refused[] = {
        {dir_.path(), "is a folder"},
        {dir_ / "no/such/folder/x.json", "no/such/folder does not exist"},
        {"/dev/full", "cannot write the file: No space left on device"},
        {"", "needs a name"},
        {"  ", "needs a name"},
    };
    for (const auto& [target, message] : refused) {
        error.clear();
        EXPECT_FALSE(OutputFile(target, store_).Write("data", error)) << target;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace citydrive::testing
