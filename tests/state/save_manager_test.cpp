/*
 * Holds SaveManager to its handling of the one record under "save": loaded or created as soon as
 * the component is added, without a frame, and written back after a change. Tests usually wake a
 * manager, call it, and compare its state in memory with the text in the store. Where a later run
 * or damaged text matters, they build their own Engine around a MemoryPreferenceStore, which has
 * to be filled before the component is added. A table of member pointers puts the mission kinds
 * through the same checks, and a store that throws covers failed writes.
 */
#include "state/save_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/objects.h"
#include "state/state_fixture.h"
#include "state/test_vectors.h"

namespace citydrive {
namespace {

using testing::MakeList;
using List = std::vector<int32_t>;
// Used both as the limits money is held at and as indexes far outside a list.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class SaveManagerTest : public testing::StateTest {};

TEST_F(SaveManagerTest, FirstStartCreatesAndWritesAFreshRecord) {
    SaveManager& manager = WakeSaveManager();
    EXPECT_EQ(SaveManager::Instance, &manager);
    EXPECT_TRUE(SameValues(manager.state, SaveState{}));
    EXPECT_EQ(manager.state.qualityGraphics, 2);
    EXPECT_EQ(manager.state.cameraViewDistance, 350.0f);
    // The fresh record is in the store right after waking, before any change is made.
    EXPECT_EQ(store->GetString("save"), Helper<SaveState>::Serialize(SaveState{}));
    EXPECT_TRUE(engine.log().Contains("No save file found, creating a new one!"));
    // Being in the persistent scene is what lets the manager outlive a scene change.
    EXPECT_EQ(&manager.gameObject().scene(), &engine.persistentScene());
}

TEST_F(SaveManagerTest, WakingReadsTheStoredRecordWithoutRewritingIt) {
    // Kept as the exact text, so the comparison below shows that loading wrote nothing back, not
    // even the same values in another layout.
    const std::string text = testing::LoadVectors("save-vectors.json").at(1).at("xml").get<std::string>();
    store->SetString("save", text);
    SaveManager& manager = WakeSaveManager();
    EXPECT_EQ(manager.state.money, 123456);
    // Stops the test here if the list is missing, since the next line dereferences it.
    ASSERT_TRUE(manager.state.cars);
    EXPECT_EQ(*manager.state.cars, (List{1, 0, 0, 1}));
    EXPECT_EQ(store->GetString("save"), text);
    EXPECT_FALSE(engine.log().Contains("No save file found"));
}

// An unreadable record must not vanish: it is kept aside before the fresh record takes its key.
TEST_F(SaveManagerTest, UnreadableStoredTextIsKeptUnderSaveCorruptWithAWarning) {
    // Each text fails in a different way, among them no markup at all, an element cut off, letters
    // after a number, and the wrong root element.
    const char* texts[] = {
        "garbage", "<SaveState><money>12", "<SaveState><money>12abc</money></SaveState>", "<Other />", "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Engine fresh;
        // A store for each text: in a shared one the first record would hold "save.corrupt" and
        // the next would go to a numbered key.
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        fresh.services().SetPreferences(prefs);
        prefs->SetString("save", text);
        SaveManager& manager = fresh.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        EXPECT_EQ(prefs->GetString("save.corrupt"), text);
        EXPECT_EQ(prefs->GetString("save"), Helper<SaveState>::Serialize(SaveState{}));
        EXPECT_TRUE(SameValues(manager.state, SaveState{}));
        EXPECT_TRUE(fresh.log().Contains("save.corrupt", LogLevel::Warning));
    }
}

TEST_F(SaveManagerTest, EveryUnreadableRecordIsKeptUnderItsOwnKeyNoneWrittenOver) {
    // One store across all passes with a new engine in each, as if the program were started three
    // times on the same preferences.
    auto prefs = std::make_shared<MemoryPreferenceStore>();
    const std::vector<std::string> damaged = {"<SaveState><money>900000", "garbage", "<Other />"};
    const std::vector<std::string> keys = {"save.corrupt", "save.corrupt.2", "save.corrupt.3"};
    for (size_t run = 0; run < damaged.size(); ++run) {
        SCOPED_TRACE(run);
        Engine fresh;
        fresh.services().SetPreferences(prefs);
        prefs->SetString("save", damaged[run]);
        fresh.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        // Looks again at the records kept in earlier passes, so overwriting an old one fails even
        // when the new one is kept correctly.
        for (size_t kept = 0; kept <= run; ++kept) EXPECT_EQ(prefs->GetString(keys[kept]), damaged[kept]);
        // CorruptSaveKey counts from 1, and 1 is plain "save.corrupt". In pass 0 this asks for
        // number 2, "save.corrupt.2", which must not be taken yet.
        EXPECT_FALSE(prefs->HasKey(SaveManager::CorruptSaveKey(static_cast<int>(run) + 2)));
        EXPECT_TRUE(fresh.log().Contains("it is kept under \"" + keys[run] + "\"", LogLevel::Warning));
        // Checks both directions: the sentence about earlier records must appear from the second
        // pass on and must be absent in the first.
        EXPECT_EQ(run > 0, fresh.log().Contains("the records kept before stay as they are"));
        EXPECT_EQ(prefs->GetString("save"), Helper<SaveState>::Serialize(SaveState{}));
    }
}

TEST_F(SaveManagerTest, WithEveryKeptRecordKeyTakenANewUnreadableRecordStaysWhereItIsAndNothingIsSaved) {
    // Fills all the keys, 1 to kMaxKeptRecords, so that no place is left to move the next damaged
    // record to.
    for (int number = 1; number <= SaveManager::kMaxKeptRecords; ++number)
        store->SetString(SaveManager::CorruptSaveKey(number), "kept " + std::to_string(number));
    store->SetString("save", "<SaveState><money>77");
    SaveManager& manager = WakeSaveManager();
    // Would normally write the record. Here that would replace the only copy of the unreadable
    // text, so saving has to stay off for the whole run.
    manager.GetMoney(10);
    EXPECT_EQ(store->GetString("save"), "<SaveState><money>77");
    for (int number = 1; number <= SaveManager::kMaxKeptRecords; ++number)
        EXPECT_EQ(store->GetString(SaveManager::CorruptSaveKey(number)), "kept " + std::to_string(number));
    // The limit is a hard one: no key is opened past it.
    EXPECT_FALSE(store->HasKey(SaveManager::CorruptSaveKey(SaveManager::kMaxKeptRecords + 1)));
    EXPECT_TRUE(engine.log().Contains("100 unreadable records are kept already", LogLevel::Error));
}

TEST_F(SaveManagerTest, ANonTextValueUnderSaveIsKeptAsText) {
    // The type is wrong, not just the content: the integer is turned into the text "42" to be kept
    // aside, and a fresh record takes its key.
    store->SetInt("save", 42);
    WakeSaveManager();
    EXPECT_EQ(store->GetString("save.corrupt"), "42");
    EXPECT_TRUE(SameValues(Stored(), SaveState{}));
}

TEST_F(SaveManagerTest, ALaterSceneCopyRemovesItselfAndTheFirstSurvives) {
    SaveManager& first = WakeSaveManager();
    first.GetMoney(70);
    // Removes the stored record but not the one in memory. That makes the key a probe: a copy that
    // loaded would find nothing and write a fresh record.
    first.ResetSave();

    auto next = std::make_unique<Scene>(engine, "Game", 1);
    GameObject& copyObject = next->CreateObject("SaveManager");
    // Added while the first manager is still Instance, which is what makes this one the copy.
    SaveManager& copy = copyObject.AddComponent<SaveManager>();
    engine.ChangeScene(std::move(next));
    // The outcome is checked after one step, by which time the new scene is in place and the copy
    // is gone.
    engine.Step(1.0f / 60.0f);

    EXPECT_EQ(SaveManager::Instance, &first);
    EXPECT_FALSE(first.destroyed());
    EXPECT_TRUE(copy.destroyed());
    EXPECT_TRUE(copyObject.destroyed());
    EXPECT_EQ(first.state.money, 70);
    // The copy never loaded: after the reset there is still no record until the next change.
    EXPECT_FALSE(store->HasKey("save"));
}

TEST_F(SaveManagerTest, AfterResetSaveTheNextChangeWritesTheRecordInMemoryBack) {
    SaveManager& manager = WakeSaveManager();
    manager.GetMoney(500);
    manager.ResetSave();
    EXPECT_FALSE(store->HasKey("save"));
    EXPECT_EQ(manager.state.money, 500);
    // A change that has nothing to do with money still writes the whole record, so the 500 held in
    // memory returns to the store.
    manager.OnClickTwitterButtonPressed();
    EXPECT_EQ(Stored().money, 500);
    EXPECT_EQ(Stored().twitterButtonPressed, 3);
}

TEST(SaveManagerRuns, AfterResetSaveANewRunStartsAFreshRecord) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    {
        // The inner block ends this engine before the next one starts. Otherwise the second
        // manager could meet a live Instance and remove itself as a copy. Only the store carries
        // over.
        Engine run;
        run.services().SetPreferences(store);
        SaveManager& manager = run.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        manager.GetMoney(500);
        manager.ResetSave();
    }
    Engine nextRun;
    nextRun.services().SetPreferences(store);
    SaveManager& manager = nextRun.activeScene().CreateObject("Save").AddComponent<SaveManager>();
    // The 500 existed only in the memory of the first run after the reset, so it is gone.
    EXPECT_EQ(manager.state.money, 0);
    EXPECT_TRUE(nextRun.log().Contains("No save file found, creating a new one!"));
    EXPECT_EQ(store->GetString("save"), Helper<SaveState>::Serialize(SaveState{}));
}

TEST(SaveManagerRuns, TheNextRunReadsWhatThisRunWrote) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    {
        Engine run;
        run.services().SetPreferences(store);
        SaveManager& manager = run.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        // The missions are registered in this run only. The next run finds level 1 finished from
        // the stored list {0, 1}, without registering again.
        manager.RegisterCheckpointMissions(testing::MakeList({0, 0}));
        manager.FinishCheckpointMission(1);
        manager.GetMoney(900);
    }
    Engine nextRun;
    nextRun.services().SetPreferences(store);
    SaveManager& manager = nextRun.activeScene().CreateObject("Save").AddComponent<SaveManager>();
    EXPECT_EQ(manager.state.money, 900);
    EXPECT_EQ(manager.GetCheckpointLevel(1), 1);
    EXPECT_FALSE(nextRun.log().Contains("No save file found"));
}

// Every operation that changes the record writes it at once: what is stored is what the manager holds.
TEST_F(SaveManagerTest, EveryChangeIsWrittenAtOnce) {
    struct Case {
        const char* name;
        std::function<void(SaveManager&)> change;
        // Runs twice per case, on the state in memory and on the record read back from the store.
        std::function<void(const SaveState&)> check;
    };
    // Each row starts from a fresh record, so the expected values are absolute: spending 30 from 0
    // gives -30, with no floor at zero. Consent is stored as 1 for yes and 2 for no, so that a
    // refusal differs from no answer.
    const Case cases[] = {
        {"GetMoney", [](SaveManager& m) { m.GetMoney(120); },
         [](const SaveState& s) { EXPECT_EQ(s.money, 120); }},
        {"SpendMoney past zero", [](SaveManager& m) { m.SpendMoney(30); },
         [](const SaveState& s) { EXPECT_EQ(s.money, -30); }},
        {"GiveGiftReward", [](SaveManager& m) { m.GiveGiftReward(250); },
         [](const SaveState& s) { EXPECT_EQ(s.money, 250); }},
        {"Youtube", [](SaveManager& m) { m.OnClickYoutubeButtonPressed(); },
         [](const SaveState& s) { EXPECT_EQ(s.youtubeButtonPressed, 3); }},
        {"Instagram", [](SaveManager& m) { m.OnClickInstagramButtonPressed(); },
         [](const SaveState& s) { EXPECT_EQ(s.instagramButtonPressed, 3); }},
        {"Facebook", [](SaveManager& m) { m.OnClickFacebookButtonPressed(); },
         [](const SaveState& s) { EXPECT_EQ(s.facebookButtonPressed, 3); }},
        {"Twitter", [](SaveManager& m) { m.OnClickTwitterButtonPressed(); },
         [](const SaveState& s) { EXPECT_EQ(s.twitterButtonPressed, 3); }},
        {"GraphicsQuality", [](SaveManager& m) { m.PlayerPreferenceGraphicsQuality(0); },
         [](const SaveState& s) { EXPECT_EQ(s.qualityGraphics, 0); }},
        {"CameraViewDistance", [](SaveManager& m) { m.PlayerPreferenceCameraViewDistance(512.5f); },
         [](const SaveState& s) { EXPECT_EQ(s.cameraViewDistance, 512.5f); }},
        {"PrivacyPolicyAccepted", [](SaveManager& m) { m.PrivacyPolicyAccepted(); },
         [](const SaveState& s) { EXPECT_EQ(s.userAcceptedPrivacyPolicy, 3); }},
        {"consent true", [](SaveManager& m) { m.SetUserConsentPersonalizedAds(true); },
         [](const SaveState& s) { EXPECT_EQ(s.userConsentPersonalisedAds, 1); }},
        {"consent false", [](SaveManager& m) { m.SetUserConsentPersonalizedAds(false); },
         [](const SaveState& s) { EXPECT_EQ(s.userConsentPersonalisedAds, 2); }},
        {"RegisterCarList",
         [](SaveManager& m) {
             m.RegisterCarList(MakeList({1, 0, 0}));
         },
         [](const SaveState& s) {
             EXPECT_EQ(*s.cars, (List{1, 0, 0}));
         }},
        {"UnlockCar",
         [](SaveManager& m) {
             // The list has to be registered first, because UnlockCar refuses an index into a list
             // that is not there. Index 2 then turns {1, 0, 0} into {1, 0, 1}.
             m.RegisterCarList(MakeList({1, 0, 0}));
             m.UnlockCar(2);
         },
         [](const SaveState& s) {
             EXPECT_EQ(*s.cars, (List{1, 0, 1}));
         }},
        {"RegisterBigMoneyPickups", [](SaveManager& m) { m.RegisterBigMoneyPickups(2); },
         [](const SaveState& s) {
             EXPECT_EQ(*s.bigMoneyPickup, (List{0, 0}));
         }},
        {"FinishTaxiMission",
         [](SaveManager& m) {
             // Registration comes first here too: finishing a mission in an unregistered list
             // changes nothing.
             m.RegisterTaxiMissions(MakeList({0, 0}));
             m.FinishTaxiMission(0);
         },
         [](const SaveState& s) {
             EXPECT_EQ(*s.taxiMissionsList, (List{1, 0}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine and store per case keep the rows independent. With a shared record, the 120
        // from the first row would leave 90 after the second, not -30.
        Engine run;
        auto prefs = std::make_shared<MemoryPreferenceStore>();
        run.services().SetPreferences(prefs);
        SaveManager& manager = run.activeScene().CreateObject("Save").AddComponent<SaveManager>();
        c.change(manager);
        c.check(manager.state);
        std::optional<SaveState> stored = Helper<SaveState>::Deserialize(prefs->GetString("save"));
        // A record that cannot be read back ends the test before the optional is dereferenced.
        ASSERT_TRUE(stored);
        c.check(*stored);
        // Compares the whole record, so a field that the row's own check does not mention cannot
        // differ unnoticed. The lists read back are new objects, so this has to match them by
        // content.
        EXPECT_TRUE(SameValues(*stored, manager.state));
    }
}

TEST_F(SaveManagerTest, RefusedConsentCountsAsAnsweredButNotConsented) {
    SaveManager& manager = WakeSaveManager();
    // A fresh record counts as unanswered, which is neither yes nor no.
    EXPECT_FALSE(manager.UserConsentAdsWasSet());
    manager.SetUserConsentPersonalizedAds(false);
    EXPECT_EQ(Stored().userConsentPersonalisedAds, 2);
    EXPECT_TRUE(manager.UserConsentAdsWasSet());
    EXPECT_FALSE(manager.DidUserConsentedToPersonalisedAds());
    manager.SetUserConsentPersonalizedAds(true);
    EXPECT_TRUE(manager.DidUserConsentedToPersonalisedAds());
    // Agreeing to the ads does not accept the privacy policy; the two answers are held separately.
    EXPECT_FALSE(manager.DidUserConsentedToPrivacyPolicy());
    manager.PrivacyPolicyAccepted();
    EXPECT_TRUE(manager.DidUserConsentedToPrivacyPolicy());
}

TEST_F(SaveManagerTest, MoneyIsHeldAtTheInt32Limits) {
    struct Case {
        int32_t start;
        std::function<void(SaveManager&)> change;
        int32_t money;
    };
    // Sums stop at the limit instead of wrapping: kMax - 1 + 5 gives kMax. Spending kMin is the
    // sharp case, since 0 - kMin is one more than kMax and kMin cannot be negated in 32 bits.
    // Negative amounts are accepted and work the other way: 10 + -4 = 6.
    const Case cases[] = {
        {kMax - 1, [](SaveManager& m) { m.GetMoney(5); }, kMax},
        {kMax, [](SaveManager& m) { m.GiveGiftReward(kMax); }, kMax},
        {kMin + 1, [](SaveManager& m) { m.SpendMoney(5); }, kMin},
        {0, [](SaveManager& m) { m.SpendMoney(kMin); }, kMax},
        {kMin, [](SaveManager& m) { m.GetMoney(-1); }, kMin},
        {10, [](SaveManager& m) { m.GetMoney(-4); }, 6},
    };
    SaveManager& manager = WakeSaveManager();
    for (const Case& c : cases) {
        // Sets only the memory; it is the change that follows which writes the record, so the
        // stored value is checked as well.
        manager.state.money = c.start;
        c.change(manager);
        EXPECT_EQ(manager.state.money, c.money) << c.start;
        EXPECT_EQ(Stored().money, c.money) << c.start;
    }
}

// The same five operations per mission kind, looked up by kind so every kind is held to the same rules.
struct MissionKind {
    // The list's name as it appears in the warnings and as the element name in the stored text.
    const char* list;
    // Points to a member, not to data, so it needs a state to apply to: state.*field.
    SharedIntList SaveState::*field;
    bool (SaveManager::*initiated)() const;
    void (SaveManager::*registerList)(SharedIntList);
    void (SaveManager::*finish)(int32_t);
    int32_t (SaveManager::*level)(int32_t) const;
    int32_t (SaveManager::*count)() const;
};

// The pointers of a row must all belong to one kind, since the tests finish a mission through one
// and look for the result through the others. A new mission kind is covered only once it has a row
// here.
const MissionKind kKinds[] = {
    {"policeMissionsList", &SaveState::policeMissionsList, &SaveManager::isPoliceMissionInitiated,
     &SaveManager::RegisterPoliceMissions, &SaveManager::FinishPoliceMission, &SaveManager::GetPoliceLevel,
     &SaveManager::GetPoliceMissionsCount},
    {"checkpointsMissionsList", &SaveState::checkpointsMissionsList,
     &SaveManager::IsCheckpointMissionInitiated, &SaveManager::RegisterCheckpointMissions,
     &SaveManager::FinishCheckpointMission, &SaveManager::GetCheckpointLevel,
     &SaveManager::GetCheckpointMissionsCount},
    {"collectMissionsList", &SaveState::collectMissionsList, &SaveManager::IsCollecttMissionInitiated,
     &SaveManager::RegisterCollectMissions, &SaveManager::FinishCollectMission, &SaveManager::GetCollectLevel,
     &SaveManager::GetCollectMissionsCount},
    {"vanMissionsList", &SaveState::vanMissionsList, &SaveManager::isVanMissionInitiated,
     &SaveManager::RegisterVanMissions, &SaveManager::FinishVanMission, &SaveManager::GetVanLevel,
     &SaveManager::GetVanMissionsCount},
    {"busMissionsList", &SaveState::busMissionsList, &SaveManager::isBusMissionInitiated,
     &SaveManager::RegisterBusMissions, &SaveManager::FinishBusMission, &SaveManager::GetBusLevel,
     &SaveManager::GetBusMissionsCount},
    {"taxiMissionsList", &SaveState::taxiMissionsList, &SaveManager::isTaxiMissionInitiated,
     &SaveManager::RegisterTaxiMissions, &SaveManager::FinishTaxiMission, &SaveManager::GetTaxiLevel,
     &SaveManager::GetTaxiMissionsCount},
};

TEST_F(SaveManagerTest, RegisteredMissionListIsSharedWithItsOwner) {
    SaveManager& m = WakeSaveManager();
    for (const MissionKind& kind : kKinds) {
        SCOPED_TRACE(kind.list);
        // The manager is the same for all kinds, so this also shows that registering the earlier
        // ones did not initiate this one.
        EXPECT_FALSE((m.*kind.initiated)());
        SharedIntList missionFinished = MakeList({0, 0, 0});
        (m.*kind.registerList)(missionFinished);
        EXPECT_TRUE((m.*kind.initiated)());
        // The manager holds the very list it was given. Finishing mission 1 below therefore turns
        // the caller's own {0, 0, 0} into {0, 1, 0}; with a copy, the caller would go on seeing
        // zeros.
        EXPECT_EQ(m.state.*kind.field, missionFinished);
        EXPECT_EQ(*(Stored().*kind.field), (List{0, 0, 0}));

        (m.*kind.finish)(1);
        EXPECT_EQ(*missionFinished, (List{0, 1, 0})) << "the owner sees the finished level";
        EXPECT_EQ(*(Stored().*kind.field), (List{0, 1, 0}));
        EXPECT_EQ((m.*kind.level)(1), 1);
        EXPECT_EQ((m.*kind.level)(2), 0);
        EXPECT_EQ((m.*kind.count)(), 3);
    }
    const std::string text = store->GetString("save");
    // Pins the layout of the text itself: one int element per mission, in list order, indented
    // under the list's name. Reading the record back would not notice a change of layout.
    EXPECT_NE(text.find("<taxiMissionsList>\n    <int>0</int>\n    <int>1</int>\n    <int>0</int>\n"),
              std::string::npos);
}

TEST_F(SaveManagerTest, AnIndexOutsideAListChangesNothingAndSaysSo) {
    SaveManager& m = WakeSaveManager();
    for (const MissionKind& kind : kKinds) {
        SCOPED_TRACE(kind.list);
        // Cleared once per kind and not after registering, because the warning from the
        // unregistered call is looked for at the end of the pass.
        engine.log().Clear();
        (m.*kind.finish)(0);  // not registered yet
        EXPECT_EQ((m.*kind.level)(0), 0);
        EXPECT_EQ((m.*kind.count)(), 0);
        // A refused call must not create the list on the way.
        EXPECT_FALSE(m.state.*kind.field);
        (m.*kind.registerList)(MakeList({0, 0}));
        const std::string before = store->GetString("save");
        // The list has two entries, so 2 is the first index past the end and -1 the last before
        // the start; the int32 limits catch arithmetic on the index that overflows.
        for (int32_t index : {-1, 2, kMax, kMin}) {
            (m.*kind.finish)(index);
            EXPECT_EQ((m.*kind.level)(index), 0);
        }
        EXPECT_EQ(*(m.state.*kind.field), (List{0, 0}));
        // Equal text shows that the refused calls left the stored record as it was.
        EXPECT_EQ(store->GetString("save"), before);
        EXPECT_TRUE(engine.log().Contains(std::string(kind.list) + " has no entry 2", LogLevel::Warning));
        EXPECT_TRUE(engine.log().Contains(std::string(kind.list) + " has no entry 0 (not registered)",
                                          LogLevel::Warning));
    }
    // The car list follows the same rule: unlocking in an unregistered list warns and leaves the
    // shop uninitialized.
    m.UnlockCar(0);
    EXPECT_FALSE(m.IsCarsShopIntitialized());
    EXPECT_TRUE(engine.log().Contains("cars has no entry 0", LogLevel::Warning));
}

TEST_F(SaveManagerTest, BigMoneyPickupsPayAndCountEveryCollection) {
    SaveManager& m = WakeSaveManager();
    m.RegisterBigMoneyPickups(3);
    EXPECT_EQ(*m.state.bigMoneyPickup, (List{0, 0, 0}));
    m.BigMoneyPickupCollected(1000, 1);
    // The same pickup a second time, and it pays again: 2 * 1000 = 2000 and a total of 2. Its
    // entry does not count up; it is still the 3 that marks it collected.
    m.BigMoneyPickupCollected(1000, 1);
    EXPECT_EQ(m.state.money, 2000);
    EXPECT_EQ(m.state.bigMoneyCollectedTotal, 2);
    EXPECT_TRUE(m.IsBigMoneyPickupCollected(1));
    EXPECT_FALSE(m.IsBigMoneyPickupCollected(0));
    EXPECT_EQ(Stored().money, 2000);
    EXPECT_EQ(*Stored().bigMoneyPickup, (List{0, 3, 0}));
}

TEST_F(SaveManagerTest, BigMoneyRegistrationOnlyEverGrowsTheList) {
    SaveManager& m = WakeSaveManager();
    m.RegisterBigMoneyPickups(3);
    m.BigMoneyPickupCollected(10, 2);
    // Asking for fewer entries than there are must not cut the list, or the mark at index 2 would
    // be lost.
    m.RegisterBigMoneyPickups(1);
    EXPECT_EQ(*m.state.bigMoneyPickup, (List{0, 0, 3}));
    // Growing from 3 to 5 appends two zeros and leaves the existing marks in place.
    m.RegisterBigMoneyPickups(5);
    EXPECT_EQ(*m.state.bigMoneyPickup, (List{0, 0, 3, 0, 0}));
    EXPECT_EQ(*Stored().bigMoneyPickup, (List{0, 0, 3, 0, 0}));
}

TEST_F(SaveManagerTest, BigMoneyPickupOutsideTheListPaysNothing) {
    SaveManager& m = WakeSaveManager();
    // Nothing is registered yet, so even index 0 is outside.
    m.BigMoneyPickupCollected(1000, 0);
    EXPECT_FALSE(m.IsBigMoneyPickupCollected(0));
    m.RegisterBigMoneyPickups(1);
    // With one entry, only index 0 is valid: 1 is just past the end and -1 just before the start.
    m.BigMoneyPickupCollected(1000, 1);
    m.BigMoneyPickupCollected(1000, -1);
    EXPECT_EQ(m.state.money, 0);
    EXPECT_EQ(m.state.bigMoneyCollectedTotal, 0);
    EXPECT_TRUE(
        engine.log().Contains("bigMoneyPickup has no entry 1 (1 entries); nothing paid", LogLevel::Warning));
}

TEST_F(SaveManagerTest, MoneyPathsRefreshTheGarageDisplayExceptGifts) {
    SaveManager& m = WakeSaveManager();
    UpdateMoneyGarage& display = AddGarageDisplay();
    engine.Step(1.0f / 60.0f);  // the display starts and shows the record
    EXPECT_EQ(display.totalMoneyTextUI->text, "$ 0");
    // Starting the display may already have fired triggers, so they are counted here and only the
    // later ones are compared.
    const size_t startTriggers = display.moneyTextUIAnimator->triggerHistory().size();

    m.GetMoney(1234567);
    EXPECT_EQ(display.totalMoneyTextUI->text, "$ 1,234,567");
    // 1234567 - 1234517 = 50, and the pickup below adds 1 to make 51.
    m.SpendMoney(1234517);
    EXPECT_EQ(display.totalMoneyTextUI->text, "$ 50");
    m.RegisterBigMoneyPickups(1);
    m.BigMoneyPickupCollected(1, 0);
    EXPECT_EQ(display.totalMoneyTextUI->text, "$ 51");
    // The gift raises the money in the record to 1051, but the text stays at 51 because this path
    // does not refresh the display.
    m.GiveGiftReward(1000);
    EXPECT_EQ(display.totalMoneyTextUI->text, "$ 51");
    // Three refreshes: one each for GetMoney, SpendMoney and the pickup. Neither registering
    // pickups nor the gift adds a trigger.
    EXPECT_EQ(display.moneyTextUIAnimator->triggerHistory().size(), startTriggers + 3);
}

TEST_F(SaveManagerTest, MoneyWithoutADisplayIsStillPaidAndLogged) {
    SaveManager& m = WakeSaveManager();
    // The missing display costs a warning, not the payment: the money is in the stored record all
    // the same.
    m.GetMoney(5);
    EXPECT_EQ(Stored().money, 5);
    EXPECT_TRUE(engine.log().Contains("no UpdateMoneyGarage", LogLevel::Warning));
}

// A store that fails its writes, as a full disk would.
class FailingStore : public MemoryPreferenceStore {
  public:
    bool failWrites = false;
    // The record is stored as text, so overriding SetString alone is enough to make saving fail.
    // It throws before the base class is called, so the value stored earlier stays intact.
    void SetString(const std::string& key, const std::string& value) override {
        if (failWrites) throw PreferenceStoreError("prefs.db: disk full");
        MemoryPreferenceStore::SetString(key, value);
    }
};

TEST(SaveManagerStoreFailure, AFailedWriteIsLoggedAndTheRecordKept) {
    Engine engine;
    auto failing = std::make_shared<FailingStore>();
    engine.services().SetPreferences(failing);
    SaveManager& m = engine.activeScene().CreateObject("Save").AddComponent<SaveManager>();
    // Switched on only after waking, because a first start writes the fresh record itself.
    failing->failWrites = true;
    m.GiveGiftReward(40);
    EXPECT_EQ(m.state.money, 40);
    // The exception must not leave the manager: the test gets this far only if it is caught and
    // turned into a logged error.
    EXPECT_TRUE(engine.log().Contains("disk full", LogLevel::Error));
    failing->failWrites = false;
    m.GiveGiftReward(2);
    // 40 + 2 = 42: the amount whose write failed stayed in memory and reached the store with the
    // next successful write.
    EXPECT_EQ(Helper<SaveState>::Deserialize(failing->GetString("save"))->money, 42);
}

}  // namespace
}  // namespace citydrive
