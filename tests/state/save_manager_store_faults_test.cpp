// The save manager on a store that fails: the game goes on in memory, nothing reaches the store half done,
// and a record that cannot be read is never written over before it is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "engine/engine.h"
#include "platform/faulty_preference_store.h"
#include "platform/preference_batch.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"
#include "state/helper.h"
#include "state/save_manager.h"

namespace citydrive::testing {
namespace {

using Faulty = FaultyPreferenceStore;

// Puts a Faulty store between the manager and its data. Tests set the faults on the store itself
// and inspect the result through store->inner, past the fault layer.
class SaveManagerStoreFaults : public ::testing::Test {
  protected:
    SaveManagerStoreFaults() { engine.services().SetPreferences(store); }
    SaveManager& Wake() { return engine.activeScene().CreateObject("Save").AddComponent<SaveManager>(); }
    // An empty optional means the text under "save" did not parse, so a test that dereferences
    // this relies on a readable record being there.
    std::optional<SaveState> Stored() const {
        return Helper<SaveState>::Deserialize(store->inner.GetString(SaveManager::kSaveKey));
    }
    static std::string Record(int32_t money) {
        SaveState state;
        state.money = money;
        return Helper<SaveState>::Serialize(state);
    }

    // Declared before the engine, so it exists when the constructor body hands it over.
    std::shared_ptr<Faulty> store = std::make_shared<Faulty>();
    Engine engine;
};

TEST_F(SaveManagerStoreFaults, AnUnreadableRecordIsNeverWrittenOverBeforeItIsKept) {
    store->inner.SetString("save", "<SaveState><money>12");
    // Set before waking, so the attempt to keep the old text aside is refused already at start.
    store->refused = Faulty::kEveryWrite;
    SaveManager& manager = Wake();
    manager.GetMoney(100);
    // A reset would normally remove "save", but here that would destroy the one copy of the
    // unreadable text, so it has to be held back too.
    manager.ResetSave();
    // Nothing could be kept, so nothing was replaced: the only copy is where it was.
    EXPECT_EQ(store->inner.GetString("save"), "<SaveState><money>12");
    EXPECT_FALSE(store->inner.HasKey("save.corrupt"));
    EXPECT_EQ(manager.state.money, 100) << "play goes on in memory";
    EXPECT_TRUE(engine.log().Contains("could not be kept under \"save.corrupt\"", LogLevel::Error));

    // The first write that can happen keeps the old text and stores the new record together.
    store->refused = 0;
    // The 100 earned while writes were refused is still in memory, so this write stores 100 + 50 =
    // 150.
    manager.GetMoney(50);
    EXPECT_EQ(store->inner.GetString("save.corrupt"), "<SaveState><money>12");
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->money, 150);
}

// Differs from unreadable text: the record is sound and the read itself failed. The manager starts
// from 0, so saving would replace 999 with 100. It therefore leaves "save" alone for the run, even
// though later writes would succeed.
TEST_F(SaveManagerStoreFaults, ARecordThatCouldNotBeReadAtStartIsNotWrittenOverInThatRun) {
    store->inner.SetString("save", Record(999));
    store->failAt = 1;  // the first look at "save"
    SaveManager& manager = Wake();
    manager.GetMoney(100);
    manager.OnClickYoutubeButtonPressed();
    EXPECT_EQ(store->inner.GetString("save"), Record(999));
    EXPECT_EQ(manager.state.money, 100);
    EXPECT_TRUE(engine.log().Contains("could not be read", LogLevel::Error));
}

TEST_F(SaveManagerStoreFaults, ARefusedWriteKeepsTheRecordInMemoryAndTheNextChangeWritesItAll) {
    SaveManager& manager = Wake();
    store->refused = Faulty::kEveryWrite;
    manager.GetMoney(300);
    manager.OnClickFacebookButtonPressed();
    // Waking stored a fresh record before the refusals began, which is why a readable record with
    // money 0 is found here.
    EXPECT_EQ(Stored()->money, 0);
    EXPECT_TRUE(engine.log().Contains("The save record could not be saved", LogLevel::Error));
    store->refused = 0;
    // A change to an unrelated setting is enough to catch up, because the whole record is written
    // and not just the field that changed.
    manager.PlayerPreferenceGraphicsQuality(1);
    EXPECT_EQ(Stored()->money, 300);
    EXPECT_EQ(Stored()->facebookButtonPressed, 3);
}

TEST_F(SaveManagerStoreFaults, OperationsInASingleWriteReachTheStoreTogether) {
    SaveManager& manager = Wake();
    // Taken after waking, so the operations spent on loading and creating the record are not
    // counted.
    const long before = store->operations;
    {
        // Holds the writes for as long as it lives. The inner block ends its life before the count
        // is checked, and its end triggers the one combined write.
        SaveManager::SingleWrite claim(manager);
        manager.GiveGiftReward(5000);
        manager.OnClickYoutubeButtonPressed();
        EXPECT_EQ(store->operations, before) << "nothing is written while the writes are held";
    }
    // One operation for two changes: the money and the button mark arrive together, so a crash
    // cannot leave one without the other.
    EXPECT_EQ(store->operations, before + 1);
    EXPECT_EQ(Stored()->money, 5000);
    EXPECT_EQ(Stored()->youtubeButtonPressed, 3);
}

// The payment and the purchase go to the store in one batch. If it is refused, the call returns
// false and the money in memory goes back from 0 to 4000, so the player neither pays for nothing
// nor gets the goods free.
TEST_F(SaveManagerStoreFaults, ASpendThatCannotBeStoredWithWhatItBoughtIsUndone) {
    SaveManager& manager = Wake();
    manager.GetMoney(4000);
    // Refuses batches from here on; the 4000 was stored by the call above.
    store->refused = Faulty::kBatch;
    EXPECT_FALSE(manager.SpendMoneyWith(4000, PreferenceBatch().SetInt("vendor1Sold", 3)));
    EXPECT_EQ(manager.state.money, 4000);
    EXPECT_EQ(Stored()->money, 4000);
    EXPECT_FALSE(store->inner.HasKey("vendor1Sold"));
    store->refused = 0;
    EXPECT_TRUE(manager.SpendMoneyWith(4000, PreferenceBatch().SetInt("vendor1Sold", 3)));
    EXPECT_EQ(Stored()->money, 0);
    EXPECT_EQ(store->inner.GetInt("vendor1Sold"), 3);
}

// Rows the table accepts but the reader cannot take, under "save": kept aside as text, a fresh record begun.
TEST(SaveManagerUnreadableRows, AreKeptUnderSaveCorruptAndAFreshRecordIsBegun) {
    // The three rows are an integer beyond 32 bits (1099511627776 is 2 to the power 40), a float
    // where text is expected, and a blob. The blob is kept in its SQL literal form, so its bytes
    // can still be recovered from the text.
    const struct {
        const char* row;
        const char* kept;
    } cases[] = {{"('save', 'int', 1099511627776)", "1099511627776"},
                 {"('save', 'float', 1.5)", "1.5"},
                 {"('save', 'int', x'00ff')", "x'00ff'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TempDir dir;
        // Opening the store once creates the prefs table that the raw INSERT needs.
        const std::string path = dir / "prefs.db";
        { SqlitePreferenceStore created(path); }
        // Plain SQLite is used to place values that do not fit the kind named in the row.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        const int inserted = sqlite3_exec(db, (std::string("INSERT INTO prefs VALUES ") + c.row).c_str(),
                                          nullptr, nullptr, nullptr);
        // Closed before the result is asserted, so a failed insert does not leak the handle.
        sqlite3_close(db);
        ASSERT_EQ(inserted, SQLITE_OK);
        auto store = std::make_shared<SqlitePreferenceStore>(path);
        Engine engine;
        engine.services().SetPreferences(store);
        SaveManager& manager = engine.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        EXPECT_EQ(store->GetString("save.corrupt"), c.kept);
        // The bad value has moved aside and "save" holds the default record, so the next start
        // finds something it can read.
        EXPECT_EQ(store->GetString("save"), Helper<SaveState>::Serialize(SaveState{}));
        EXPECT_EQ(manager.state.money, 0);
        EXPECT_TRUE(engine.log().Contains("save.corrupt", LogLevel::Warning));
    }
}

}  // namespace
}  // namespace citydrive::testing
