// A store whose lock file cannot be opened (left root-owned by one `sudo citydrive ...`, or made immutable)
// cannot be owned by a game: two games on it would both write it unlocked and one would lose its progress.
// Such a store is read, never written; the tools that change it refuse. And a store locked by a process that
// cannot be named from here is not pinned on whatever process happens to have the number it wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/run_options.h"
#include "app_test_support.h"
#include "engine/engine.h"
#include "platform/lock_holder.h"
#include "platform/preference_store.h"
#include "platform/private_mount.h"
#include "platform/sqlite_preference_store.h"
#include "platform/store_lock.h"

namespace citydrive::testing {
namespace {

const std::string kRecord = "<?xml version=\"1.0\"?><SaveState><money>1500</money></SaveState>";

/// Sets or clears the immutable flag of `path` (chattr +i / -i); false where the file system has none.
bool SetImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

/// Runs `body` in a child process as the unprivileged user `uid` (when this test runs as root; otherwise as
/// itself) and returns what it reported (empty: all well), or "died: ..." when it did not end normally.
std::string InChildAs(uid_t uid, const std::function<std::string()>& body) {
    return InChildProcess([&]() -> std::string {
        if (::geteuid() == 0 && (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0))
            return "cannot become user " + std::to_string(uid);
        return body();
    });
}

/// What a game and the tools do on the store at `path`, whose lock file cannot be opened; the findings, empty
/// when all is as it should be.
std::string ExpectTheStoreIsOnlyRead(const std::string& path) {
    Findings found;
    // Two games at once: neither may write.
    RunOptions options;
    options.prefsPath = path;
    options.headless = true;
    std::string error;
    Engine first, second;
    std::optional<AppServices> a = AppServices::Install(first, options, error);
    found.Expect(a.has_value(), "the first game did not start: " + error);
    std::optional<AppServices> b = AppServices::Install(second, options, error);
    found.Expect(b.has_value(), "the second game did not start: " + error);
    for (std::optional<AppServices>* game : {&a, &b}) {
        if (!*game) continue;
        auto* sqlite = dynamic_cast<SqlitePreferenceStore*>((*game)->preferences.get());
        found.Expect(sqlite && sqlite->ReadOnlyReason().find("cannot be locked") != std::string::npos,
                     "a game opened the store for writing without its lock");
        try {
            (*game)->preferences->SetString("save", "<SaveState><money>9</money></SaveState>");
            found.Expect(false, "a game wrote the store without its lock");
        } catch (const PreferenceStoreError& e) {
            found.Expect(std::string(e.what()).find("cannot be locked") != std::string::npos, e.what());
        }
    }
    a.reset();
    b.reset();

    const CommandResult play = RunInProcess({"play", "--headless", "--seconds", "0.5", "--prefs", path});
    found.Expect(play.code == 0, "play did not start: " + play.err);
    for (const std::vector<std::string>& change :
         {std::vector<std::string>{"prefs", "delete", "save"},
          std::vector<std::string>{"prefs", "delete-all"}, std::vector<std::string>{"save", "reset"}}) {
        std::vector<std::string> args = change;
        args.insert(args.end(), {"--prefs", path});
        const CommandResult r = RunInProcess(args);
        found.Expect(r.code == 1, change[1] + " was not refused");
        found.Expect(r.err.find("is read-only for now: it cannot be locked") != std::string::npos &&
                         r.err.find("nothing was changed") != std::string::npos,
                     change[1] + ": " + r.err);
    }
    const CommandResult show = RunInProcess({"save", "export", "--prefs", path});
    found.Expect(show.code == 0 && show.out == kRecord,
                 "the record changed or cannot be read: " + show.out + show.err);
    return found.text();
}

class UnlockableStore : public ::testing::Test {
  protected:
    void SetUp() override {
        SqlitePreferenceStore(path_).SetString("save", kRecord);
        ::unlink(StoreLock::LockPathOf(path_).c_str());
    }
    TempDir dir_;
    const std::string path_ = dir_ / "prefs.db";
    const std::string lock_ = StoreLock::LockPathOf(path_);
};

TEST_F(UnlockableStore, AnImmutableLockFileLeavesTheStoreReadableAndUnwritten) {
    WriteFileBytes(lock_, "");
    if (!SetImmutable(lock_, true)) GTEST_SKIP() << "this file system has no immutable flag";
    const std::string findings = ExpectTheStoreIsOnlyRead(path_);
    ASSERT_TRUE(SetImmutable(lock_, false));  // or the folder cannot be removed
    EXPECT_EQ(findings, "");
}

TEST_F(UnlockableStore, ALockFileLeftByAnotherUserLeavesTheStoreReadableAndUnwritten) {
    // The player's store, with the lock file a `sudo citydrive ...` left behind: root's, mode 0600. As root
    // the test plays the player in a child that becomes an unprivileged user; otherwise a lock file of mode
    // 0000 keeps its owner out just the same.
    constexpr uid_t kPlayer = 65534;
    WriteFileBytes(lock_, "");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(lock_.c_str(), 0600), 0);
        for (const std::string& file : {dir_.path(), path_})
            ASSERT_EQ(::chown(file.c_str(), kPlayer, kPlayer), 0);
    } else {
        ASSERT_EQ(::chmod(lock_.c_str(), 0), 0);
    }
    EXPECT_EQ(InChildAs(kPlayer, [&] { return ExpectTheStoreIsOnlyRead(path_); }), "");
    ::chmod(lock_.c_str(), 0600);
}

TEST(LockHolder, OnlyAHolderTheKernelsLockTableNamesIsNamed) {
    const dev_t device = makedev(0xfe, 0x01);
    const struct {
        const char* name;
        const char* table;
        pid_t holder;
    } cases[] = {
        {"held", "1: FLOCK  ADVISORY  WRITE 4321 fe:01:777 0 EOF\n", 4321},
        {"another file's lock", "1: FLOCK  ADVISORY  WRITE 4321 fe:01:778 0 EOF\n", 0},
        {"another device's lock", "1: FLOCK  ADVISORY  WRITE 4321 fe:02:777 0 EOF\n", 0},
        {"a holder outside our pid namespace", "1: FLOCK  ADVISORY  WRITE 0 fe:01:777 0 EOF\n", 0},
        {"a holder that is gone", "1: FLOCK  ADVISORY  WRITE -1 fe:01:777 0 EOF\n", 0},
        {"a waiter is no holder",
         "1: FLOCK  ADVISORY  WRITE 0 fe:01:777 0 EOF\n1: -> FLOCK  ADVISORY  WRITE 99 fe:01:777 0 EOF\n", 0},
        {"among others",
         "1: POSIX  ADVISORY  WRITE 12 08:03:5 0 EOF\n2: FLOCK  ADVISORY  WRITE 55 fe:01:777 0 EOF\n", 55},
        {"nothing", "", 0},
        {"not a table", "garbage\n\n1:\n", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LockHolder::FromLockTable(c.table, device, 777), c.holder) << c.name;
}

TEST(LockHolder, AGameRefusedByAHolderThatClaimsAnotherNumberNamesTheRealHolder) {
    // A game in another container writes its own process number, 1 here; what this side sees holding the
    // lock is the process below.
    TempDir dir;
    const std::string path = dir / "prefs.db";
    const std::string lock = StoreLock::LockPathOf(path);
    SqlitePreferenceStore(path).SetString("save", kRecord);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
        const bool locked =
            fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::ftruncate(fd, 0) == 0 && ::pwrite(fd, "1\n", 2, 0) == 2;
        const char said = locked ? 'y' : 'n';
        [[maybe_unused]] const ssize_t n = ::write(ready[1], &said, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(said, 'y');
    const CommandResult r = RunInProcess({"prefs", "delete", "save", "--prefs", path});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("is in use by another game: process " + std::to_string(holder) + " "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("process 1 "), std::string::npos) << r.err;
}

}  // namespace
}  // namespace citydrive::testing
