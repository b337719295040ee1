// Money pickups in a scene built from scene files, with their three events bound to on-screen counters:
// who may collect, paying once until restored, one sound of several, leaving the world once the effect and
// the sound are over, restoring, destruction, and big money pickups kept in the save record.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/models/audio_source.h"
#include "engine/models/particle_system.h"
#include "missions/collectible/collectible.h"
#include "missions/collectible/collectible_counter.h"
#include "missions/kind_scene.h"
#include "platform/application.h"

namespace citydrive {
namespace {

constexpr const char* kDestroyedLine =
    "Collectible on \"Coin B\" cannot be restored: its object was already destroyed";

class Pickups : public testing::KindScene {
  protected:
    void SetUp() override { Load({"collectibles.json"}); }

    Collectible& Coin(const std::string& id) { return Get<Collectible>(id); }
    /// Walks the player onto `id` (its volume sees the player in the next physics step) and back off it.
    void Touch(const std::string& id) {
        StopIn(id);
        MoveAway();
    }
    int SoundsPlayed(const std::string& source) {
        int n = 0;
        for (const PlayedSound& s : engine.audio().played()) n += s.sourceName == source ? 1 : 0;
        return n;
    }
};

TEST_F(Pickups, ACoinPaysOnceAndLeavesWhenItsEffectAndSoundAreOver) {
    EXPECT_EQ(engine.services().application().targetFrameRate, 60);
    EXPECT_FALSE(Object("coinASparkle").activeSelf());  // hidden until collected
    for (const char* sound : {"coinASound0", "coinASound1", "coinASound2"})
        EXPECT_FALSE(Object(sound).activeSelf());
    EXPECT_EQ(TextOf("counterText"), "Coins: 0 picked");
    EXPECT_EQ(TextOf("plainText"), "0");

    StopIn("coinA");
    const float collectedAt = Time::time();
    EXPECT_TRUE(Coin("coinA").bCollected);
    EXPECT_EQ(record().money, 10);
    EXPECT_EQ(TextOf("counterText"), "Coins: 1 picked");
    EXPECT_EQ(TextOf("plainText"), "1");
    EXPECT_FALSE(Shown("coinAMesh"));
    EXPECT_FALSE(Shown("coinAShadow"));
    EXPECT_TRUE(Get<ParticleSystem>("coinASparkle").isPlaying());
    EXPECT_EQ(SoundsPlayed("Sound 0") + SoundsPlayed("Sound 1") + SoundsPlayed("Sound 2"), 1);
    EXPECT_TRUE(Shown("coinA"));

    MoveAway();
    StopIn("coinA");  // a second contact pays and plays nothing
    EXPECT_EQ(record().money, 10);
    EXPECT_EQ(TextOf("counterText"), "Coins: 1 picked");
    EXPECT_EQ(SoundsPlayed("Sound 0") + SoundsPlayed("Sound 1") + SoundsPlayed("Sound 2"), 1);

    // The effect lives 0.8 s and the sound 0.5 s; then the coin leaves the world with its effect and sounds.
    ASSERT_GE(SecondsUntil([&] { return !Object("coinA").activeSelf(); }, 2.0f), 0.0f);
    EXPECT_NEAR(Time::time() - collectedAt, 0.8f, 0.05f);
    EXPECT_FALSE(Object("coinASparkle").activeSelf());
    for (const char* sound : {"coinASound0", "coinASound1", "coinASound2"})
        EXPECT_FALSE(Object(sound).activeSelf());
    EXPECT_FALSE(Coin("coinA").bWasDestroyed);
}

TEST_F(Pickups, ARestoredCoinCanBeCollectedAndPaidAgain) {
    Touch("coinA");
    ASSERT_GE(SecondsUntil([&] { return !Object("coinA").activeSelf(); }, 2.0f), 0.0f);

    Coin("coinA").Restore();
    EXPECT_FALSE(Coin("coinA").bCollected);
    EXPECT_TRUE(Object("coinAMesh").activeSelf());
    EXPECT_TRUE(Object("coinAShadow").activeSelf());
    EXPECT_EQ(TextOf("restoredText"), "1");
    EXPECT_FALSE(Object("coinA").activeSelf());  // the caller brings a removed coin back
    Object("coinA").SetActive(true);
    Touch("coinA");
    EXPECT_EQ(record().money, 20);
    EXPECT_EQ(TextOf("counterText"), "Coins: 2 picked");
}

TEST_F(Pickups, ACoinActivatedAgainWithoutARestoreRemovesItselfAtOnce) {
    Touch("coinA");
    ASSERT_GE(SecondsUntil([&] { return !Object("coinA").activeSelf(); }, 2.0f), 0.0f);
    Object("coinA").SetActive(true);
    Frames(1);
    EXPECT_FALSE(Object("coinA").activeSelf());
    EXPECT_EQ(record().money, 10);
}

TEST_F(Pickups, ADestroyedCoinOnlyLogsWhenRestored) {
    Touch("coinB");  // the player bears the listed tag "Player" twice: one collection
    EXPECT_EQ(record().money, 25);
    EXPECT_EQ(TextOf("counterText"), "Coins: 1 picked");
    EXPECT_EQ(SoundsPlayed("Sound"), 1);  // its one sound, every time
    Collectible& coin = Coin("coinB");
    GameObject& object = Object("coinB");
    ASSERT_GE(SecondsUntil([&] { return object.destroyed(); }, 2.0f), 0.0f);
    EXPECT_TRUE(coin.bWasDestroyed);
    EXPECT_EQ(TextOf("destroyedText"), "1");

    coin.Restore();
    EXPECT_TRUE(engine.log().Contains(kDestroyedLine));
    EXPECT_EQ(TextOf("restoredText"), "0");
    EXPECT_TRUE(coin.bCollected);
}

TEST_F(Pickups, WhoMayCollect) {
    // No tags listed: any collider, here a ball rolled into the coin.
    Get<Rigidbody>("ball").transform().SetPosition(Object("coinA").transform().position());
    Frames(3);
    EXPECT_TRUE(Coin("coinA").bCollected);
    // Tags listed: the untagged ball does nothing.
    Get<Rigidbody>("ball").transform().SetPosition(Object("coinB").transform().position());
    Frames(3);
    EXPECT_FALSE(Coin("coinB").bCollected);
    // Contacts ignored: only a call collects.
    Touch("coinC");
    EXPECT_FALSE(Coin("coinC").bCollected);
    Coin("coinC").Collect();
    EXPECT_TRUE(Coin("coinC").bCollected);
    EXPECT_EQ(record().money, 10 + 5);
}

TEST_F(Pickups, EachCollectionPlaysOneOfTheSoundsChosenUniformly) {
    engine.random().Seed(7);
    Collectible& coin = Coin("coinA");
    constexpr int kRuns = 600;
    for (int i = 0; i < kRuns; ++i) {
        coin.Collect();
        coin.Restore();
    }
    const std::array<int, 3> counts = {SoundsPlayed("Sound 0"), SoundsPlayed("Sound 1"),
                                       SoundsPlayed("Sound 2")};
    EXPECT_EQ(counts[0] + counts[1] + counts[2], kRuns);
    for (int count : counts) {
        EXPECT_GT(count, 150);
        EXPECT_LT(count, 250);
    }
}

TEST_F(Pickups, TheEffectPlaysInProportionToThePickupsWorldScale) {
    // Authored with size 0.6 and speed 2 (its values at scale 1), on a coin at scale 2, later scaled to 3.
    ParticleSystem& sparkle = Get<ParticleSystem>("coinASparkle");
    Coin("coinA").Collect();
    EXPECT_FLOAT_EQ(sparkle.startSize, 1.2f);
    EXPECT_FLOAT_EQ(sparkle.startSpeed, 4.0f);
    Coin("coinA").Restore();
    Object("coinA").transform().SetLocalScale({3, 3, 3});
    Coin("coinA").Collect();
    EXPECT_FLOAT_EQ(sparkle.startSize, 1.8f);
    EXPECT_FLOAT_EQ(sparkle.startSpeed, 6.0f);
}

TEST_F(Pickups, ABigMoneyPickupIsKeptInTheSaveRecord) {
    ASSERT_NE(record().bigMoneyPickup, nullptr);
    EXPECT_EQ(*record().bigMoneyPickup, (std::vector<int32_t>{0, 0, 0}));
    Touch("bigCoin");
    EXPECT_EQ(*record().bigMoneyPickup, (std::vector<int32_t>{0, 0, 3}));
    EXPECT_EQ(record().bigMoneyCollectedTotal, 1);
    EXPECT_EQ(record().money, 500);
}

TEST_F(Pickups, CountersShowPrefixCountAndPostfixOrLogWithoutAText) {
    EXPECT_TRUE(engine.log().Contains("Counter Text Reference cannot be Null"));
    CollectibleCounter& plain = Get<CollectibleCounter>("plainCounter");
    for (int i = 0; i < 3; ++i) plain.OnCollected();
    EXPECT_EQ(TextOf("plainText"), "3");
    EXPECT_EQ(plain.GetValue(), 3);
    plain.Reset();
    EXPECT_EQ(TextOf("plainText"), "0");

    CollectibleCounter& broken = Get<CollectibleCounter>("brokenCounter");
    broken.OnCollected();
    EXPECT_EQ(broken.GetValue(), 0);
}

}  // namespace
}  // namespace citydrive
