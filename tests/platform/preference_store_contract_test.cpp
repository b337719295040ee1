// The same contract for every preference store: what the game writes is what it reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "platform/memory_preference_store.h"
#include "platform/preference_batch.h"
#include "platform/sqlite_preference_store.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

// Builds one kind of store in a given folder. The name becomes part of the test names, so it must
// be unique and hold only letters, digits and underscores.
struct StoreMaker {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::string& folder)> make;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the parameter.
void PrintTo(const StoreMaker& maker, std::ostream* out) {
    *out << maker.name;
}

// The memory store ignores the folder; the SQLite store keeps its database file in it. A new kind
// of store joins the whole contract by getting a row here.
const StoreMaker kStores[] = {
    {"Memory", [](const std::string&) { return std::make_unique<MemoryPreferenceStore>(); }},
    {"Sqlite",
     [](const std::string& folder) { return std::make_unique<SqlitePreferenceStore>(folder + "/p.db"); }},
};

// Each TEST_P below runs once per row of kStores, every time with a new folder and a new store, so
// no test sees the keys of another.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreMaker> {
  protected:
    // Must stay declared before store_: members are built in order and destroyed in reverse, so
    // the folder exists before the store opens a file in it and is still there when the store
    // closes.
    testing::TempDir dir_;
    std::unique_ptr<PreferenceStore> store_ = GetParam().make(dir_.path());
};

TEST_P(PreferenceStoreContract, IntsRoundTripAtEveryWidth) {
    const int32_t values[] = {
        0, 1, -1, 3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // All values go to the same key, so each write must also replace the one before. The fallback
    // 12345 is not among the values, so a lost write cannot pass for a good read.
    for (int32_t value : values) {
        store_->SetInt("n", value);
        EXPECT_EQ(store_->GetInt("n", 12345), value);
    }
}

TEST_P(PreferenceStoreContract, FloatsRoundTripBitForBit) {
    const uint32_t patterns[] = {
        0x00000000u,  // +0
        0x80000000u,  // -0
        0x00000001u,  // smallest subnormal
        0x007FFFFFu,  // largest subnormal
        0x3F800000u,  // 1
        0x3DCCCCCDu,  // 0.1f
        0x7F7FFFFFu,  // largest finite
        0xFF7FFFFFu,  // most negative finite
        0x7F800000u,  // +inf
        0xFF800000u,  // -inf
        0x7FC00000u,  // quiet NaN
        0xFFC00001u,  // negative NaN with a payload
        0x7FA00000u,  // signalling NaN pattern
    };
    // Compares bits, not floats: with ==, -0 would pass for +0 and a NaN would fail even against
    // itself. The fallback 7.0f has the pattern 0x40E00000, which is not in the list.
    for (uint32_t bits : patterns) {
        store_->SetFloat("f", std::bit_cast<float>(bits));
        EXPECT_EQ(std::bit_cast<uint32_t>(store_->GetFloat("f", 7.0f)), bits) << std::hex << bits;
    }
}

TEST_P(PreferenceStoreContract, TextsRoundTripExactly) {
    // The encoding named in this header is plain text to the store, which must return the bytes as
    // they are.
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<SaveState xmlns:xsi=\"x\">\n";
    // Each line takes 14 bytes plus the digits of its number, so 400 lines come to a little over
    // 8000 bytes. The assertion below keeps the sample that large if the loop is changed.
    for (int i = 0; i < 400; ++i) xml += "  <int>" + std::to_string(i * 7919) + "</int>\n";
    xml += "</SaveState>";
    ASSERT_GT(xml.size(), 8000u);
    const std::string texts[] = {
        "",
        "plain",
        "it's \"quoted\"; DROP TABLE prefs; --",
        "'); DELETE FROM prefs; --",
        "percent %s %d %n and back\\slash",
        "Grüße, 東京, мир, 🚕🚓",
        "lines\nand\ttabs\r\n",
        xml,
    };
    // Quotes, SQL statements and percent signs must be kept as data and never take effect. None of
    // the texts equals "fallback", so a lost value shows up.
    for (const std::string& text : texts) {
        store_->SetString("t", text);
        EXPECT_EQ(store_->GetString("t", "fallback"), text);
    }
    store_->SetString("a key with 'quotes' and ünïcode", "v");
    EXPECT_EQ(store_->GetString("a key with 'quotes' and ünïcode"), "v");
}

TEST_P(PreferenceStoreContract, MissingKeysAndOtherKindsGiveTheFallback) {
    EXPECT_FALSE(store_->HasKey("save"));
    EXPECT_EQ(store_->GetInt("save", 42), 42);
    EXPECT_EQ(store_->GetFloat("save", 2.5f), 2.5f);
    EXPECT_EQ(store_->GetString("save", "none"), "none");
    // Still no kind after three reads with fallbacks: reading a missing key must not store the
    // fallback.
    EXPECT_EQ(store_->KindOf("save"), std::nullopt);

    store_->SetString("save", "<x/>");
    // From here the key exists but holds text, so HasKey is true while the number reads still give
    // their fallbacks. The text is not converted to a number.
    EXPECT_TRUE(store_->HasKey("save"));
    EXPECT_EQ(store_->GetInt("save", 42), 42);
    EXPECT_EQ(store_->GetFloat("save", 2.5f), 2.5f);
    EXPECT_EQ(store_->KindOf("save"), PreferenceKind::String);

    // Setting another kind replaces the value: one key, one value.
    store_->SetInt("save", 3);
    EXPECT_EQ(store_->GetString("save", "none"), "none");
    EXPECT_EQ(store_->GetInt("save", 42), 3);
    EXPECT_EQ(store_->KindOf("save"), PreferenceKind::Int);
    store_->SetFloat("save", 1.5f);
    EXPECT_EQ(store_->GetInt("save", 42), 42);
    EXPECT_EQ(store_->KindOf("save"), PreferenceKind::Float);
    // Three writes of three kinds to one key must leave a single entry; a store that kept each
    // kind apart would list the key more than once.
    EXPECT_EQ(store_->Keys(), std::vector<std::string>{"save"});
}

TEST_P(PreferenceStoreContract, DeleteKeyRemovesOnlyThatKey) {
    store_->SetInt("PlayerTotalMoney", 500);
    store_->SetString("save", "<x/>");
    store_->DeleteKey("PlayerTotalMoney");
    // Deleting a key that was never set is no error and leaves the other keys alone.
    store_->DeleteKey("never-set");
    EXPECT_FALSE(store_->HasKey("PlayerTotalMoney"));
    EXPECT_EQ(store_->GetInt("PlayerTotalMoney", -1), -1);
    EXPECT_EQ(store_->GetString("save"), "<x/>");
}

TEST_P(PreferenceStoreContract, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    store_->SetInt("a", 1);
    store_->SetFloat("b", 2.0f);
    store_->SetString("c", "3");
    store_->DeleteAll();
    EXPECT_TRUE(store_->Keys().empty());
    EXPECT_FALSE(store_->HasKey("a"));
    // Writing again shows that DeleteAll removes the values but nothing that later writes depend
    // on.
    store_->SetInt("a", 4);
    EXPECT_EQ(store_->GetInt("a"), 4);
}

TEST_P(PreferenceStoreContract, KeysComeSortedByteWise) {
    const std::vector<std::string> keys = {
        "save", "Mission_2", "Mission_10", "ratepopup.launches", "Active Mission Number",
        "",     "zebra",     "Ärger",      "PlayerTotalMoney"};
    for (const auto& key : keys) store_->SetInt(key, 1);
    // std::string compares bytes as unsigned values, so capitals come before small letters,
    // "Mission_10" before "Mission_2" because '1' is less than '2', and "Ärger" last because its
    // first UTF-8 byte is above 0x7F. Sorting by locale or by number would fail here.
    std::vector<std::string> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store_->Keys(), expected);
}

TEST_P(PreferenceStoreContract, ABatchAppliesEveryWriteInOrder) {
    // These two keys exist beforehand so that the batch has a value to overwrite, 0 by 3, and a
    // key to delete.
    store_->SetInt("vendor1Sold", 0);
    store_->SetString("stale", "x");
    // The temporary batch lives until the end of this whole statement, so the reference Apply
    // receives stays valid throughout the call.
    store_->Apply(PreferenceBatch()
                      .SetString("save", "<SaveState><money>0</money></SaveState>")
                      .SetInt("vendor1Sold", 3)
                      .SetFloat("volume", 0.25f)
                      .DeleteKey("stale")
                      .SetInt("twice", 1)
                      .SetInt("twice", 2));
    EXPECT_EQ(store_->GetString("save"), "<SaveState><money>0</money></SaveState>");
    EXPECT_EQ(store_->GetInt("vendor1Sold"), 3);
    EXPECT_EQ(store_->GetFloat("volume"), 0.25f);
    EXPECT_FALSE(store_->HasKey("stale"));
    EXPECT_EQ(store_->GetInt("twice"), 2) << "the later write of a key wins";
    store_->Apply(PreferenceBatch());  // nothing to do is no failure
    // The four are save, vendor1Sold, volume and twice: stale was deleted, and the two writes to
    // twice make one key.
    EXPECT_EQ(store_->Keys().size(), 4u);
    // The single writes still work after a batch.
    store_->SetInt("after", 1);
    EXPECT_EQ(store_->GetInt("after"), 1);
}

// The lambda puts the store's name at the end of each test name, as in
// IntsRoundTripAtEveryWidth/Sqlite, so a failure shows which store broke the contract.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, ::testing::ValuesIn(kStores),
                         [](const auto& param) { return std::string(param.param.name); });

// Stores written by others (test doubles, wrappers) get KindOf from the base class.
class ForwardingStore : public PreferenceStore {
  public:
    bool HasKey(const std::string& key) const override { return inner.HasKey(key); }
    int32_t GetInt(const std::string& key, int32_t fallback) const override {
        return inner.GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback) const override {
        return inner.GetFloat(key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return inner.GetString(key, fallback);
    }
    void SetInt(const std::string& key, int32_t value) override { inner.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override { inner.SetFloat(key, value); }
    void SetString(const std::string& key, const std::string& value) override { inner.SetString(key, value); }
    void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
    void DeleteAll() override { inner.DeleteAll(); }
    void Apply(const PreferenceBatch& batch) override { inner.Apply(batch); }
    std::vector<std::string> Keys() const override { return inner.Keys(); }

    // Holds the values for all the calls above. Forwarding KindOf to it as well would bypass the
    // base class version, which the next test is there to check.
    MemoryPreferenceStore inner;
};

// One read cannot settle the kind: GetInt with fallback 0 gives 0 for a stored int 0, for a float
// and for a missing key alike. The zeros and ones here catch a KindOf that relies on a single
// fallback.
TEST(PreferenceStoreKindOf, BaseClassTellsKindsApartEvenForValuesEqualToAFallback) {
    ForwardingStore store;
    store.SetInt("zero", 0);
    store.SetInt("one", 1);
    store.SetFloat("fzero", 0.0f);
    store.SetFloat("fone", 1.0f);
    // NaN differs from every value, itself included, so a KindOf that compares a read float with
    // == can go wrong here.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("empty", "");
    EXPECT_EQ(store.KindOf("zero"), PreferenceKind::Int);
    EXPECT_EQ(store.KindOf("one"), PreferenceKind::Int);
    EXPECT_EQ(store.KindOf("fzero"), PreferenceKind::Float);
    EXPECT_EQ(store.KindOf("fone"), PreferenceKind::Float);
    EXPECT_EQ(store.KindOf("nan"), PreferenceKind::Float);
    EXPECT_EQ(store.KindOf("empty"), PreferenceKind::String);
    EXPECT_EQ(store.KindOf("missing"), std::nullopt);
}

}  // namespace
}  // namespace citydrive
