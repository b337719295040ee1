// One running game owns its preference store: a second game, and the tools that would change the store, are
// refused while it runs; reading stays open to everyone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "app/app_services.h"
#include "app/run_options.h"
#include "app_test_support.h"
#include "engine/engine.h"
#include "platform/sqlite_preference_store.h"

namespace citydrive::testing {
namespace {

// The test process itself plays the running game: game_ holds the store from StartGame until it is
// reset or the fixture is destroyed. Commands are then run against the same path to see which ones
// are refused.
class StoreOwnership : public ::testing::Test {
  protected:
    /// Starts the services of a game on the store, as `citydrive play` does before its first frame.
    void StartGame() {
        RunOptions options;
        options.prefsPath = path_;
        options.headless = true;
        std::string error;
        game_ = AppServices::Install(engine_, options, error);
        ASSERT_TRUE(game_) << error;
    }
    std::vector<std::string> Args(std::vector<std::string> args) const {
        args.push_back("--prefs");
        args.push_back(path_);
        return args;
    }

    TempDir dir_;
    // The order of these members matters. path_ is built from dir_, and game_ comes last, so it is
    // destroyed before the engine it was installed on and before the folder of its store.
    const std::string path_ = dir_ / "prefs.db";
    Engine engine_;
    std::optional<AppServices> game_;
};

TEST_F(StoreOwnership, ASecondGameIsRefusedWithTheStoreAndTheRunningProcess) {
    StartGame();
    // StartGame runs in this process, so the refusal has to name this process id as the owner.
    const std::string process = "process " + std::to_string(::getpid());
    // A screenshot also runs the game and must be refused just as play is.
    for (const std::vector<std::string>& second :
         {std::vector<std::string>{"play", "--headless", "--seconds", "1"},
          std::vector<std::string>{"screenshot", "--out", dir_ / "shot.png", "--frames", "1"}}) {
        SCOPED_TRACE(second[0]);
        const CommandResult r = RunInProcess(Args(second));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("'" + path_ + "' is in use by another game"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(process), std::string::npos) << r.err;
    }
    // The game that runs was not disturbed by the refused one.
    game_->preferences->SetInt("PlayerTotalMoney", 10000);
    EXPECT_EQ(game_->preferences->GetInt("PlayerTotalMoney"), 10000);
}

TEST_F(StoreOwnership, ToolsThatChangeTheStoreWaitForTheGameToEndToolsThatReadDoNot) {
    StartGame();
    // The running game holds 7 and the file to import holds 1, so an import that got through would
    // show in the check after the loop.
    game_->preferences->SetString("save", "<?xml version=\"1.0\"?><SaveState><money>7</money></SaveState>");
    WriteFileBytes(dir_ / "record.xml", "<?xml version=\"1.0\"?><SaveState><money>1</money></SaveState>");

    const std::vector<std::vector<std::string>> changes = {{"save", "import", dir_ / "record.xml"},
                                                           {"save", "reset"},
                                                           {"prefs", "delete", "save"},
                                                           {"prefs", "delete-all"}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change[0] + " " + change[1]);
        const CommandResult r = RunInProcess(Args(change));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("in use by another game"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("nothing was changed"), std::string::npos) << r.err;
    }
    EXPECT_NE(game_->preferences->GetString("save").find("<money>7</money>"), std::string::npos);

    // Each reading command must succeed and print the 7 that the game wrote while running, so
    // readers see the current record and not one from before the game.
    for (const std::vector<std::string>& read :
         {std::vector<std::string>{"save", "show"}, std::vector<std::string>{"save", "export"},
          std::vector<std::string>{"prefs", "list"}, std::vector<std::string>{"prefs", "get", "save"}}) {
        SCOPED_TRACE(read[0] + " " + read[1]);
        const CommandResult r = RunInProcess(Args(read));
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("7"), std::string::npos) << r.out;
    }

    // Once the game has ended, the store is free again.
    game_.reset();
    // The same reset that was refused above must now succeed, and the record with 7 must be gone.
    EXPECT_EQ(RunInProcess(Args({"save", "reset"})).code, 0);
    EXPECT_EQ(RunInProcess(Args({"save", "show"})).out.find("<money>7"), std::string::npos);
}

TEST_F(StoreOwnership, AGameThatWasKilledLeavesTheStoreFree) {
    // The lock belongs to the process: a game killed outright must not keep its store locked.
    int ready[2];
    // Through the pipe the child reports that its start is over. Without it the parent could try
    // its reset before the child holds the store.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunOptions options;
        options.prefsPath = path_;
        options.headless = true;
        std::string error;
        Engine engine;
        // The child installs a game of its own instead of using the fixture's. The local variable
        // keeps the store held while the child waits in pause for its end.
        const std::optional<AppServices> game = AppServices::Install(engine, options, error);
        const char started = game ? 'y' : 'n';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &started, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char started = 0;
    // The parent has closed its own writing end, so if the child dies early the read returns 0 and
    // the test fails instead of waiting forever.
    ASSERT_EQ(::read(ready[0], &started, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(started, 'y');
    EXPECT_EQ(RunInProcess(Args({"save", "reset"})).code, 1) << "the child does not hold the store";
    ::kill(child, SIGKILL);
    // SIGKILL lets no destructor run, so only the system can release the lock. Waiting for the
    // child makes sure it has ended before the next reset, which could otherwise still find the
    // store held.
    int status = 0;
    ::waitpid(child, &status, 0);
    const CommandResult r = RunInProcess(Args({"save", "reset"}));
    EXPECT_EQ(r.code, 0) << r.err;
}

}  // namespace
}  // namespace citydrive::testing
