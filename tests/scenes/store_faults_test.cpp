// The shipped City on a preference store that fails: whatever write or read the store refuses, the game goes
// on, the player is told once, and the store never holds money spent without what it bought or a gift paid
// without its mark.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "app/app_services.h"
#include "app/run_options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/notification_window.h"
#include "hub/all_missions_manager.h"
#include "kit/traffic_controller.h"
#include "missions/mission_level.h"
#include "missions/mission_manager.h"
#include "platform/faulty_preference_store.h"
#include "platform/sqlite_preference_store.h"
#include "platform/store_lock.h"
#include "platform/temp_dir.h"
#include "state/helper.h"
#include "state/money_system.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

// Drives the City scene by object id, button click and player position, on stores whose failures
// the tests control, and compares the game's state in memory with what the store holds. CityRun
// owns the engine and offers the scripted steps; the test keeps a share of the store, so it can
// still be read once the run is gone. A table of write paths is played against total refusal, two
// tests cover stores that cannot be written from the start, and the last test fails one store
// operation at a time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kRefusedLine = "Progress could not be saved: no space left on the device";

/// One run of the City on a store of the test's.
class CityRun {
  public:
    // The store is set before the scene loads, so what the scene reads and writes while opening
    // already goes through it. The result is kept in `loaded` because gtest's ASSERT macros cannot
    // be used in a constructor; tests assert it before they use the helpers.
    explicit CityRun(std::shared_ptr<FaultyPreferenceStore> store) {
        engine.services().SetPreferences(std::move(store));
        loaded = engine.sceneManager().LoadScene("City");
        if (loaded) engine.Step(kFrame);
    }

    // The active scene wins if both scenes hold the id; null means neither does.
    GameObject* Find(const std::string& id) {
        if (GameObject* o = engine.activeScene().FindById(id)) return o;
        return engine.persistentScene().FindById(id);
    }
    bool Shown(const std::string& id) { return Find(id) && Find(id)->activeInHierarchy(); }
    // A missing object or one without a Text gives an empty string, so a comparison with an
    // expected line fails instead of crashing.
    std::string TextOf(const std::string& id) {
        const Text* text = Find(id) ? Find(id)->GetComponent<Text>() : nullptr;
        return text ? text->text : "";
    }
    // Presses a button only while it is shown, and returns false otherwise. Most scripted steps
    // ignore the result, so a step the game no longer offers is passed over.
    bool Click(const std::string& id) {
        Button* button = Find(id) ? Find(id)->GetComponent<Button>() : nullptr;
        return button != nullptr && Shown(id) && button->Click();
    }
    // The object must exist: the result of Find is used unchecked.
    Vec3 At(const std::string& id) { return Find(id)->transform().position(); }
    // Takes only x and z from `at` and keeps the player's own height. Position and velocity are
    // set again before each step, so movement from one frame does not carry into the next. Without
    // a player no frame is stepped at all.
    void StandAt(const Vec3& at, int frames = 4) {
        GameObject* player = AllMissionsManager::CurrentPlayer();
        for (int i = 0; player != nullptr && i < frames; ++i) {
            player->transform().SetPosition({at.x, player->transform().position().y, at.z});
            if (auto* body = player->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
            engine.Step(kFrame);
        }
    }
    // Checks `done` before each step, so it returns at once if the condition already holds.
    // Running out of time is not reported; the caller has to cope with the condition still being
    // false.
    void StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds && !done(); t += kFrame) engine.Step(kFrame);
    }
    // -1 stands for no save manager, which keeps it apart from an empty purse.
    int32_t Money() { return SaveManager::Instance ? SaveManager::Instance->state.money : -1; }
    MissionManager& Checkpoints() { return *Find("checkpointManager")->GetComponent<MissionManager>(); }

    // The parts of the scripted play. Each goes as far as the game lets it: a refused write may stop it.
    void ClaimTheYoutubeGift() {
        Click("giftButton");
        Click("giftYoutubeButton");
        // 130 frames at 1/60 s are about 2.2 seconds of game time between asking for the gift and
        // closing the panel.
        engine.StepFrames(130, kFrame);
        Click("giftCloseButton");
    }
    void BuyTheFirstVendorsCar() {
        StandAt(At("vendor1"));
        Click("vendor1BuyButton");
        StandAt(At("vendor1") + Vec3{0, 0, 12});
    }
    void RunTheFirstGate() {
        // Ends at the finish with the reward still unclaimed; the table's cases click the reward
        // button themselves, before or after writes start to fail.
        StandAt(At("gate1Start"));
        Click("gate1StartButton");
        StandAt(At("gate1Finish"));
    }
    void PlayTheFirstCheckpointLevel() {
        // The player is put in the car before going to the starter, so the level is started from a
        // vehicle.
        TrafficController::instance->EnterVehicle(Find("car1"));
        engine.StepFrames(2, kFrame);
        StandAt(At("checkpointStarter1"));
        if (!Click("checkpointStartButton")) return;
        MissionManager& manager = Checkpoints();
        // Waits up to six seconds for the manager to start counting before the checkpoints are
        // visited, then goes on either way.
        StepUntil([&] { return manager.counting; }, 6.0f);
        MissionLevel* level = manager.SelectedLevel();
        if (level == nullptr) return;
        // Visits the checkpoints in list order, with StandAt's four frames at each.
        for (GameObject* goal : level->checkpoints) StandAt(goal->transform().position());
        Click("checkpointRewardButton");
    }

    Engine engine;
    bool loaded = false;
};

/// The store's values, for telling whether an operation changed them.
std::map<std::string, std::string> Contents(const PreferenceStore& store) {
    // Map equality compares keys as well as values, so an added or removed key counts as a change,
    // while the order of Keys() does not matter.
    std::map<std::string, std::string> contents;
    for (const std::string& key : store.Keys()) contents[key] = store.StoredText(key);
    return contents;
}

// One way the game comes to write. `act` must attempt at least one write, or the test fails the
// case as proving nothing.
struct WritePathCase {
    const char* name;
    std::function<void(CityRun&)> prepare;  ///< with a working store
    std::function<void(CityRun&)> act;      ///< with a store that refuses every write
    std::function<void(CityRun&)> expect;   ///< what the refused writes leave in the game
};

// gtest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would dump the struct's bytes.
void PrintTo(const WritePathCase& c, std::ostream* out) {
    *out << c.name;
}

class CityWritePaths : public ::testing::TestWithParam<WritePathCase> {};

TEST_P(CityWritePaths, ARefusedWriteLeavesTheStoreAsItWasTellsThePlayerOnceAndPlayGoesOn) {
    const WritePathCase& c = GetParam();
    auto store = std::make_shared<FaultyPreferenceStore>();
    CityRun run(store);
    ASSERT_TRUE(run.loaded);
    c.prepare(run);
    // Taken after `prepare`, whose writes are meant to be stored, and from the inner store, past
    // the wrapper that does the refusing.
    const auto before = Contents(store->inner);

    store->refused = FaultyPreferenceStore::kEveryWrite;
    ASSERT_NO_THROW(c.act(run));
    // An unchanged store proves something only if a write was tried and refused.
    EXPECT_GT(store->failures, 0) << "the path wrote nothing";
    EXPECT_EQ(Contents(store->inner), before);
    EXPECT_TRUE(run.Shown("notificationText"));
    EXPECT_EQ(run.TextOf("notificationText"), kRefusedLine);
    // Runs before the extra GetMoney(1) below, which would upset the exact amounts the cases
    // expect.
    c.expect(run);

    // Told once: more refused writes do not bring the line back.
    NotificationWindow::instance->DisableNotification();
    ASSERT_NO_THROW(SaveManager::Instance->GetMoney(1));
    ASSERT_NO_THROW(run.engine.StepFrames(30, kFrame));
    EXPECT_FALSE(run.Shown("notificationText"));
}

const WritePathCase kWritePaths[] = {
    {"gift", [](CityRun&) {}, [](CityRun& run) { run.ClaimTheYoutubeGift(); },
     [](CityRun& run) {
         // Paid and marked in memory, together; the next write that works stores both.
         EXPECT_EQ(run.Money(), 5000);
         // 3 is the value the last test also takes as the mark of a paid gift.
         EXPECT_EQ(SaveManager::Instance->state.youtubeButtonPressed, 3);
     }},
    {"vendor", [](CityRun&) { SaveManager::Instance->GetMoney(4000); },
     [](CityRun& run) {
         run.StandAt(run.At("vendor1"));
         run.Click("vendor1BuyButton");
     },
     [](CityRun& run) {
         // 4000 is exactly the car's price, so a purchase that went through would leave 0 here.
         EXPECT_EQ(run.Money(), 4000) << "nothing was bought, so nothing was spent";
         EXPECT_FALSE(run.Shown("vendor1Car"));
         EXPECT_TRUE(run.Shown("vendor1BuyButton")) << "the offer stays for another try";
     }},
    {"gate", [](CityRun& run) { run.RunTheFirstGate(); },
     [](CityRun& run) { run.Click("gate1DoubleRewardButton"); },
     [](CityRun& run) {
         EXPECT_EQ(Money_System::Instance->totalMoney, 0) << "an unpaid reward is not shown as paid";
         EXPECT_TRUE(run.Shown("gate1RewardPanel")) << "the reward waits for another try";
     }},
    {"backup vendor",
     [](CityRun& run) {
         run.RunTheFirstGate();
         run.Click("gate1DoubleRewardButton");  // 3000 of gate cash
     },
     [](CityRun& run) {
         // This vendor is paid from Money_System's total, not from the saved money that the first
         // vendor takes.
         run.StandAt(run.At("vendor2"));
         run.Click("vendor2BuyButton");
     },
     [](CityRun& run) {
         EXPECT_EQ(Money_System::Instance->totalMoney, 3000) << "nothing was bought, so nothing was spent";
         EXPECT_FALSE(run.Shown("vendor2Car"));
         EXPECT_TRUE(run.Shown("vendor2BuyButton"));
     }},
    {"level reward", [](CityRun&) {}, [](CityRun& run) { run.PlayTheFirstCheckpointLevel(); },
     [](CityRun& run) {
         EXPECT_FALSE(MissionHub()->inMission);
         // The case starts with no money, so a positive sum can only have come from play.
         EXPECT_GT(run.Money(), 0) << "paid in memory";
     }},
    {"reset", [](CityRun&) { SaveManager::Instance->GetMoney(10); },
     [](CityRun&) { SaveManager::Instance->ResetSave(); }, [](CityRun& run) { EXPECT_EQ(run.Money(), 10); }},
};

INSTANTIATE_TEST_SUITE_P(ShippedCity, CityWritePaths, ::testing::ValuesIn(kWritePaths),
                         [](const auto& param) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "backup vendor" becomes "backup_vendor". Case names must still
                             // differ after this replacement.
                             std::string name;
                             for (char ch : std::string(param.param.name))
                                 name += std::isalnum(ch) ? ch : '_';
                             return name;
                         });

TEST(ShippedCityFaults, AStoreThatRefusesWritesFromTheStartIsToldAsTheCityOpens) {
    const struct {
        PreferenceStoreError::Cause cause;
        const char* line;
    } cases[] = {
        {PreferenceStoreError::Cause::ReadOnly, "Progress could not be saved: the save file is read-only"},
        {PreferenceStoreError::Cause::Locked,
         "Progress could not be saved: another program is using the save file"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto store = std::make_shared<FaultyPreferenceStore>();
        // Set before CityRun is built, so the writes made while the scene opens are the ones
        // refused; no play is needed to bring up the line.
        store->refused = FaultyPreferenceStore::kEveryWrite;
        store->cause = c.cause;
        CityRun run(store);
        ASSERT_TRUE(run.loaded);
        EXPECT_TRUE(run.Shown("notificationText"));
        EXPECT_EQ(run.TextOf("notificationText"), c.line);
        // 200 frames are about 3.3 seconds, just past the time the line stays.
        run.engine.StepFrames(200, kFrame);
        EXPECT_FALSE(run.Shown("notificationText")) << "a notification line goes after its 3 seconds";
    }
}

TEST(ShippedCityFaults, AStoreThatCannotBeLockedIsOnlyReadAndThePlayerIsToldAsTheCityOpens) {
    TempDir dir;
    const std::string path = dir / "prefs.db";
    SaveState progress;
    progress.money = 4321;
    // The temporary store is destroyed at the end of this statement, before the game opens the
    // same path.
    SqlitePreferenceStore(path).SetString(SaveManager::kSaveKey, Helper<SaveState>::Serialize(progress));
    const std::string lock = StoreLock::LockPathOf(path);
    // The lock file has to exist before a flag can be set on it.
    WriteFileBytes(lock, "");
    // chattr +i: not even root may open it for writing.
    const auto immutable = [&](bool on) {
        // Opened read-only because clearing the flag must also work, and an immutable file cannot
        // be opened for writing.
        const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes the one bit and keeps the file's other flags as they were read.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    };
    if (!immutable(true)) GTEST_SKIP() << "this file system has no immutable flag";
    const std::string before = SqlitePreferenceStore(path).GetString(SaveManager::kSaveKey);
    {
        Engine engine;
        RunOptions options;
        options.prefsPath = path;
        options.headless = true;
        std::string error;
        // Installs the store through the run options, as opposed to the SetPreferences call in
        // CityRun, so the real path with its lock is exercised.
        std::optional<AppServices> game = AppServices::Install(engine, options, error);
        ASSERT_TRUE(game) << error;
        ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
        engine.StepFrames(2, kFrame);
        ASSERT_NE(SaveManager::Instance, nullptr);
        EXPECT_EQ(SaveManager::Instance->state.money, 4321) << "the progress is read";
        // Changes the money in memory to give the game something to save; the stored text is
        // compared with `before` at the end.
        SaveManager::Instance->GetMoney(1000);
        engine.StepFrames(2, kFrame);
        GameObject* line = engine.activeScene().FindById("notificationText");
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->activeInHierarchy());
        EXPECT_EQ(line->GetComponent<Text>()->text,
                  "Progress could not be saved: the save file is read-only");
        EXPECT_TRUE(engine.log().Contains("cannot be locked", LogLevel::Warning));
    }
    // Cleared once the game's block has ended; while the flag stands, the lock file cannot be
    // deleted along with its directory.
    ASSERT_TRUE(immutable(false));
    EXPECT_EQ(SqlitePreferenceStore(path).GetString(SaveManager::kSaveKey), before) << "written unlocked";
}

/// A gift, a purchase and a level, scripted, in an order that a failure can interrupt anywhere.
void PlayTheScript(CityRun& run) {
    // The order matters: the gift's 5000 is what pays for the 4000 car, so a gift that fails
    // leaves the purchase without funds.
    run.ClaimTheYoutubeGift();
    run.BuyTheFirstVendorsCar();
    run.PlayTheFirstCheckpointLevel();
}

TEST(ShippedCityFaults, TheStoreFailingAnyOneOperationLosesNothingAndLeavesNoHalfDonePurchase) {
    // A clean run first: what the script does and how many store operations it takes.
    auto clean = std::make_shared<FaultyPreferenceStore>();
    int32_t reward = 0;
    {
        CityRun run(clean);
        ASSERT_TRUE(run.loaded);
        // Read from the scene, so the expected sums follow the level's configured reward.
        reward = run.Checkpoints().missionReward.at(0);
        PlayTheScript(run);
        ASSERT_EQ(run.Money(), 5000 - 4000 + reward) << "the script does not play as meant";
    }
    // Read after the clean run has been destroyed, so the count covers opening the scene, the
    // script and whatever the shutdown does.
    const long operations = clean->operations;
    ASSERT_GT(operations, 10);
    std::cout << "[          ] the script takes " << operations << " store operations\n";

    for (long n = 1; n <= operations; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(operations) + " fails");
        auto store = std::make_shared<FaultyPreferenceStore>();
        // Operations are counted from 1, and the scene's opening counts too, so this is set before
        // the run is built.
        store->failAt = n;
        {
            CityRun run(store);
            ASSERT_TRUE(run.loaded);
            ASSERT_NO_THROW(PlayTheScript(run));
        }
        // Exactly one failure shows that operation n was reached and that nothing else was
        // refused.
        ASSERT_EQ(store->failures, 1);
        // Checked after the run's block has closed, and on the inner store, so looking at it is
        // not itself a counted operation.
        const MemoryPreferenceStore& held = store->inner;
        if (!held.HasKey(SaveManager::kSaveKey)) continue;  // nothing was ever stored: a first start again
        const std::optional<SaveState> record =
            Helper<SaveState>::Deserialize(held.GetString(SaveManager::kSaveKey));
        ASSERT_TRUE(record) << "the stored record does not read";
        // One failed read must not make the game set a good record aside as corrupt.
        EXPECT_FALSE(held.HasKey(SaveManager::kCorruptSaveKey));
        const bool gift = record->youtubeButtonPressed == 3;
        // The gift's mark lives inside the saved record, but the sale has a key of its own; this
        // is where a half-done purchase would show as money and mark disagreeing.
        const bool sold = held.GetInt("vendor1Sold", 0) == 3;
        const bool finished = record->checkpointsMissionsList && record->checkpointsMissionsList->at(0) == 1;
        // The money is exactly what the marks account for, with the reward once the level is finished (the
        // reward is paid after the mark; a run ending in between may not have stored it yet).
        const int32_t accounted = (gift ? 5000 : 0) - (sold ? 4000 : 0);
        // With gift and sale both marked, 5000 - 4000 leaves 1000, or 1000 plus the reward once
        // the level is finished. With the gift alone it is 5000, and with neither it is 0.
        if (finished) {
            EXPECT_TRUE(record->money == accounted + reward || record->money == accounted) << record->money;
        } else {
            EXPECT_EQ(record->money, accounted);
        }
        // A sale marked without its gift would account for -4000, and a record holding that sum
        // would match the check above; this one rejects it.
        EXPECT_GE(record->money, 0) << "money was spent that was never there";
    }
}

}  // namespace
}  // namespace citydrive::testing
