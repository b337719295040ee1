// A writer killed at any moment must leave a readable record holding what it last committed (or the write
// it was in the middle of), never a torn or empty text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "engine/engine.h"
#include "platform/sqlite_preference_store.h"
#include "state/helper.h"
#include "state/save_manager.h"

namespace citydrive {
namespace {

// Runs in the forked child and does not return. It leaves through _exit, so the child skips the
// exit handlers and test teardown it inherited from the parent. Codes 2 and 3 mark an exception
// and a failed report; both count as a normal exit, which the parent's WIFSIGNALED check rejects.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
    try {
        Engine engine;
        engine.services().SetPreferences(std::make_shared<SqlitePreferenceStore>(path));
        auto& manager = engine.activeScene().CreateObject("SaveManager").AddComponent<SaveManager>();
        for (;;) {
            // Adding 1 makes neighbouring records differ by exactly one, so the parent can tell
            // the last commit from the one in progress.
            manager.GetMoney(1);
            const int32_t committed = manager.state.money;
            // The report follows the save, so a value in the pipe is already committed. Four bytes
            // are below PIPE_BUF, so a report arrives whole.
            if (::write(reportFd, &committed, sizeof committed) != sizeof committed) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST(SaveCrashSafety, KilledWriterLeavesTheLastOrNextRecord) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("citydrive-crash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "prefs.db").string();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> pause(0, 12000);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int kills = 0;
    int32_t lastSeen = 0;
    // Ends at 200 kills or 120 seconds. A slow machine that runs out of time fails the count check
    // after the loop instead of hanging.
    while (kills < 200 && std::chrono::steady_clock::now() < deadline) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunWriter(path, fds[1]);
        }
        ::close(fds[1]);
        // Kill only once the writer is in its loop (it has reported a commit), at a random moment after.
        int32_t lastReported = lastSeen;
        int32_t value = 0;
        // Blocks until the first report. If the child dies earlier, its end of the pipe closes,
        // read returns 0 and the value from the previous round stands.
        if (::read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
        while (::read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
        ::close(fds[0]);

        SqlitePreferenceStore store(path);
        ASSERT_TRUE(store.HasKey("save"));
        auto record = Helper<SaveState>::Deserialize(store.GetString("save"));
        ASSERT_TRUE(record.has_value()) << "unreadable record after kill " << kills;
        // The kill can land after a commit but before its report: with 41 reported, both 41 and 42
        // are right, while 40 would be a lost commit.
        EXPECT_TRUE(record->money == lastReported || record->money == lastReported + 1)
            << "stored " << record->money << ", last committed " << lastReported << " (kill " << kills << ")";
        EXPECT_FALSE(store.HasKey("save.corrupt"));
        // The next writer goes on from this stored amount, so it is the baseline if that writer
        // reports nothing.
        lastSeen = record->money;
        ++kills;
    }
    EXPECT_GE(kills, 200);
    EXPECT_GT(lastSeen, 0) << "the writer never committed anything";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace citydrive
