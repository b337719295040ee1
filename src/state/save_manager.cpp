/*
 * Holds one SaveState in memory, reads it from the preference store when the manager wakes, and
 * writes the whole record back as XML text under one key when something changes. A change edits
 * `state` and calls Save, which goes on to SaveWith for the commit unless a living SingleWrite
 * postpones it. Load, helped by StartOverKeeping, decides whether this run may write at all:
 * `storeUnread_` blocks saving, and `unkeptRecord_` carries unreadable text that the next commit
 * has to store as well. The car, pickup and mission lists are shared vectors inside the record; a
 * null list means it was not registered yet, and entries can be set only after registration.
 */
#include "state/save_manager.h"

#include <fmt/format.h>

#include "engine/element_at.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/objects.h"
#include "engine/type_registry.h"
#include "platform/preference_batch.h"
#include "platform/preference_store.h"
#include "state/guarded_preferences.h"
#include "state/helper.h"
#include "state/money_math.h"
#include "state/save_state_bounds.h"
#include "state/update_money_garage.h"

namespace citydrive {

namespace {

// These values are written into the stored record and compared by equality when read back, so
// changing a number would make existing saves read as not pressed, not accepted or not collected.
constexpr int32_t kYes = 3;
constexpr int32_t kUnlocked = 1;
constexpr int32_t kFinished = 1;
// Zero is left for "not answered yet": UserConsentAdsWasSet tests for non-zero, so both answers
// must differ from 0 and from each other.
constexpr int32_t kConsented = 1;
constexpr int32_t kRefused = 2;

/// Whether a list of the record is there and has an entry `index`.
bool HasEntry(const SharedIntList& list, int32_t index) {
    // The null test has to come first, because the range check dereferences the list.
    return list && InRange(*list, index);
}

void WarnNoEntry(const SharedIntList& list, std::string_view what, int32_t index,
                 std::string_view consequence) {
    // A null list is logged as "not registered" and an existing one with its size, which tells a
    // call made before registration from a wrong index.
    Log::Warningf("SaveManager: {} has no entry {} ({}); {}", what, index,
                  list ? fmt::format("{} entries", list->size()) : std::string("not registered"),
                  consequence);
}

}  // namespace

void SaveManager::Awake() {
    if (Instance != nullptr && Instance != this) {
        // A later scene's copy: the record is already loaded and owned by the first manager.
        citydrive::Destroy(&gameObject());
        // Leaving here keeps the copy from publishing itself as `Instance` and from loading a
        // second record that would compete with the first.
        return;
    }
    // The object must outlive scene changes, since unsaved changes and the flags that govern
    // writing exist only in this instance.
    citydrive::DontDestroyOnLoad(&gameObject());
    PublishInstance(Instance);
    Load();
}

PreferenceStore& SaveManager::Preferences() const {
    return gameObject().scene().engine().services().preferences();
}

SaveManager::SingleWrite::SingleWrite(SaveManager& manager) : manager_(manager) {
    // A count rather than a flag, so that guards can be nested: a method holding one may call
    // another that holds its own.
    ++manager_.heldWrites_;
}

SaveManager::SingleWrite::~SingleWrite() {
    // The count drops before anything else is tested, so it stays right even when no write is due.
    // With two nested guards and three Save calls inside, the inner destructor goes from 2 to 1
    // and returns; the outer one reaches 0 and writes once.
    if (--manager_.heldWrites_ > 0 || !manager_.writeHeld_) return;
    manager_.writeHeld_ = false;
    // The count is 0 by now, so this Save goes to the store. Its result is dropped: after a
    // refusal the record stays in memory for the next change to write.
    manager_.Save();
}

void SaveManager::Load() {
    PreferenceStore& store = Preferences();
    std::optional<PreferenceKind> kind;
    std::string text;
    try {
        kind = store.KindOf(kSaveKey);
        // The text is fetched whatever kind the value has, so that StartOverKeeping can keep a
        // value that is not a string too.
        if (kind) text = store.StoredText(kSaveKey);
    } catch (const PreferenceStoreError& error) {
        // Nothing is known of what the store holds: play on a fresh record and write nothing over it.
        Log::Errorf(
            "The save record could not be read: {}; this run plays on a fresh record and saves nothing",
            error.what());
        state = SaveState();
        storeUnread_ = true;
        return;
    }
    // No value under the key means a first run, and the fresh record is stored at once. This
    // differs from a failed read, where the key may well hold progress.
    if (!kind) {
        state = SaveState();
        Save();
        Log::Info("No save file found, creating a new one!");
        return;
    }
    // This reason stands when the value is of another kind and the parser is not run; otherwise
    // Deserialize supplies its own.
    std::string whyNot = "the stored value is not a text";
    if (*kind == PreferenceKind::String) {
        if (std::optional<SaveState> read = Helper<SaveState>::Deserialize(text, whyNot)) {
            // FallBack corrects `state` in place and returns what it changed, so the record in use
            // is already within bounds when the warning is logged.
            state = std::move(*read);
            // The stored text stays as it is until the next change writes the record.
            if (const auto changed = SaveStateBounds::FallBack(state); !changed.empty()) {
                Log::Warningf(
                    "The save record holds values the game does not know, taken as their defaults: {}",
                    SaveStateBounds::Describe(changed));
            }
            return;
        }
    }
    // Reached when the value is not a string or when Deserialize gave no record.
    StartOverKeeping(std::move(text), whyNot);
}

std::string SaveManager::CorruptSaveKey(int number) {
    // The first key has no suffix and numbering starts at 2: 1 gives the plain key, 2 gives the
    // key followed by ".2".
    return number <= 1 ? std::string(kCorruptSaveKey) : fmt::format("{}.{}", kCorruptSaveKey, number);
}

int SaveManager::FreeCorruptSaveNumber(PreferenceStore& store) const {
    // Picks the lowest free number, so a key whose record was deleted is used again before higher
    // ones. The result 0 means that all are taken, and the caller must test for it before building
    // a key.
    for (int number = 1; number <= kMaxKeptRecords; ++number)
        if (!store.HasKey(CorruptSaveKey(number))) return number;
    return 0;
}

void SaveManager::StartOverKeeping(std::string text, const std::string& whyNot) {
    // Keep the player's unreadable progress where a tool can still reach it, then start over as on a first
    // run. Both happen in one write, so the stored record is never replaced before it is kept. A record kept
    // by an earlier run stays where it is: the new one takes the next free key.
    int number = 0;
    try {
        number = FreeCorruptSaveNumber(Preferences());
    } catch (const PreferenceStoreError& error) {
        Log::Errorf(
            "The stored save record cannot be read ({}) and the store could not say where to keep it: {}; "
            "this run plays on a fresh record and saves nothing",
            whyNot, error.what());
        state = SaveState();
        // Without knowing which key is free, a write could replace a record kept earlier, so
        // saving is blocked for this run.
        storeUnread_ = true;
        return;
    }
    state = SaveState();
    if (number == 0) {
        // Every kept-record key is taken: keeping this one would mean writing over another.
        Log::Errorf(
            "The stored save record cannot be read ({}), and {} unreadable records are kept already (\"{}\" "
            "to \"{}\"); it is left as it is and this run saves nothing until some of them are deleted "
            "(`citydrive prefs delete KEY`)",
            whyNot, kMaxKeptRecords, CorruptSaveKey(1), CorruptSaveKey(kMaxKeptRecords));
        // Blocking saves is what leaves the unreadable text in place; the next Save would
        // otherwise put the fresh record over it.
        storeUnread_ = true;
        return;
    }
    const std::string key = CorruptSaveKey(number);
    // Both members must be set before Save below, because SaveWith takes the text and its key from
    // them. If the commit fails they stay set, and later saves try again with the same key.
    unkeptRecord_ = std::move(text);
    unkeptRecordKey_ = key;
    const std::string earlier = number == 1 ? std::string() : " (the records kept before stay as they are)";
    if (Save()) {
        Log::Warningf(
            "The stored save record cannot be read ({}); it is kept under \"{}\"{} and a new record is "
            "started",
            whyNot, key, earlier);
        return;
    }
    Log::Errorf(
        "The stored save record cannot be read ({}) and could not be kept under \"{}\"; it is left as it is "
        "and this run plays on in memory until it can be kept",
        whyNot, key);
}

bool SaveManager::Save() {
    // While a write is held, true means that it was noted, not that it has reached the store.
    if (heldWrites_ > 0) {
        writeHeld_ = true;
        return true;
    }
    return SaveWith(PreferenceBatch());
}

bool SaveManager::SaveWith(const PreferenceBatch& alongside) {
    Services& services = gameObject().scene().engine().services();
    // Tested before the batch is built, so `alongside` is not stored either, and a false result
    // means that nothing was written.
    if (storeUnread_) {
        GuardedPreferences::Tell(services,
                                 "Progress is not saved in this run: the saved game could not be read");
        return false;
    }
    PreferenceBatch batch;
    // The kept text, the new record and `alongside` go into one commit, so the old text under the
    // save key is not replaced without its copy being stored.
    if (unkeptRecord_) batch.SetString(unkeptRecordKey_, *unkeptRecord_);
    batch.SetString(kSaveKey, Helper<SaveState>::Serialize(state));
    batch.Append(alongside);
    // On failure the record stays in memory; the next change tries again.
    if (!GuardedPreferences::Commit(services, batch, "The save record")) return false;
    // Forgotten only after a successful commit; clearing it earlier would lose the text if the
    // store refused.
    unkeptRecord_.reset();
    return true;
}

void SaveManager::ResetSave() {
    PreferenceBatch batch;
    // Unreadable text still waiting for its key is stored in the same commit that deletes the
    // record. `state` in memory is left alone; a Load after this finds no key and starts a fresh
    // record.
    if (unkeptRecord_) batch.SetString(unkeptRecordKey_, *unkeptRecord_);
    batch.DeleteKey(kSaveKey);
    if (GuardedPreferences::Commit(gameObject().scene().engine().services(), batch,
                                   "The reset of the save record"))
        unkeptRecord_.reset();
}

void SaveManager::RefreshGarageMoney() const {
    // The manager lives on across scenes, so it can be called in one that has no money display.
    // The money has been changed by then, and only the refresh is skipped.
    if (UpdateMoneyGarage::Instance == nullptr) {
        Log::Warning("SaveManager: no UpdateMoneyGarage in the scene; the money display is not refreshed");
        return;
    }
    UpdateMoneyGarage::Instance->UpdateMoneyText();
}

// --- money ------------------------------------------------------------------------------------------------

void SaveManager::GetMoney(int32_t MoneyReward) {
    // Pays money in, despite the method's name. The sum stops at the int32 limit: 2147483600 plus
    // 100 gives 2147483647.
    state.money = SaturatingAdd(state.money, MoneyReward);
    Save();
    RefreshGarageMoney();
}

void SaveManager::SpendMoney(int32_t Amount) {
    // The balance is not compared with the amount: spending 500 out of 200 leaves -300, so a
    // caller that wants no debt must check first.
    state.money = SaturatingSubtract(state.money, Amount);
    Save();
    RefreshGarageMoney();
}

bool SaveManager::SpendMoneyWith(int32_t Amount, const PreferenceBatch& alongside) {
    // The old value is remembered instead of adding the amount back later, because a subtraction
    // held at the int32 limit cannot be reversed by an addition.
    const int32_t before = state.money;
    state.money = SaturatingSubtract(state.money, Amount);
    // Written now even inside a SingleWrite: what the money bought must go with it.
    const bool written = SaveWith(alongside);
    if (!written) state.money = before;
    // Comes after the possible undo, so the display shows the amount that really stands.
    RefreshGarageMoney();
    return written;
}

void SaveManager::GiveGiftReward(int32_t reward) {
    // Unlike GetMoney, this leaves the garage display alone; a caller that shows the amount has to
    // refresh it.
    state.money = SaturatingAdd(state.money, reward);
    Save();
}

// --- gifts and settings -----------------------------------------------------------------------------------

void SaveManager::OnClickYoutubeButtonPressed() {
    // The four button handlers work alike: a repeated press stores the same value and saves again,
    // and none of them pays a reward.
    state.youtubeButtonPressed = kYes;
    Save();
}
void SaveManager::OnClickInstagramButtonPressed() {
    state.instagramButtonPressed = kYes;
    Save();
}
void SaveManager::OnClickFacebookButtonPressed() {
    state.facebookButtonPressed = kYes;
    Save();
}
void SaveManager::OnClickTwitterButtonPressed() {
    state.twitterButtonPressed = kYes;
    Save();
}

void SaveManager::PlayerPreferenceGraphicsQuality(int32_t index) {
    // Stored as given; the bounds check on the record runs in Load, not here.
    state.qualityGraphics = index;
    Save();
}

void SaveManager::PlayerPreferenceCameraViewDistance(float value) {
    state.cameraViewDistance = value;
    Save();
}

// --- lists ------------------------------------------------------------------------------------------------

bool SaveManager::SetEntry(const SharedIntList& list, std::string_view what, int32_t index, int32_t value) {
    // False means that the list or the entry is missing. True means that the entry changed in
    // memory, even if the store then refused the write, since the result of Save is not passed on.
    if (!HasEntry(list, index)) {
        WarnNoEntry(list, what, index, "nothing changed");
        return false;
    }
    (*list)[static_cast<size_t>(index)] = value;
    Save();
    return true;
}

int32_t SaveManager::Entry(const SharedIntList& list, std::string_view what, int32_t index) const {
    if (!HasEntry(list, index)) {
        WarnNoEntry(list, what, index, "reading 0");
        // Zero matches an entry that is not finished, unlocked or collected, so a missing entry
        // reads as "not done yet".
        return 0;
    }
    return (*list)[static_cast<size_t>(index)];
}

int32_t SaveManager::Count(const SharedIntList& list, std::string_view what) const {
    if (!list) {
        Log::Warningf("SaveManager: {} is not registered; counting 0", what);
        return 0;
    }
    return static_cast<int32_t>(list->size());
}

void SaveManager::Register(SharedIntList& list, SharedIntList newList) {
    // Replaces the whole list along with any progress in it, so callers should first ask whether
    // it is registered. The vector is shared, not copied: a caller that keeps its pointer sees
    // later changes and can make its own.
    list = std::move(newList);
    Save();
}

bool SaveManager::IsCarsShopIntitialized() const {
    // An empty list counts as registered; only a null one does not.
    return state.cars != nullptr;
}
void SaveManager::RegisterCarList(SharedIntList toList) {
    Register(state.cars, std::move(toList));
}
void SaveManager::UnlockCar(int32_t index) {
    SetEntry(state.cars, "cars", index, kUnlocked);
}

void SaveManager::RegisterBigMoneyPickups(int32_t count) {
    // A negative count would turn into a huge size in the casts below.
    if (count < 0) count = 0;
    // A reference, so that a list created below lands in the record itself.
    SharedIntList& list = state.bigMoneyPickup;
    // The list grows but does not shrink, which protects collected entries. With 5 entries, a
    // count of 3 returns here without saving; a count of 8 keeps entries 0 to 4 and adds 5 to 7 as
    // 0.
    if (list && list->size() >= static_cast<size_t>(count)) return;
    if (!list) list = std::make_shared<std::vector<int32_t>>();
    list->resize(static_cast<size_t>(count), 0);
    Save();
}

bool SaveManager::IsBigMoneyPickupCollected(int32_t index) const {
    return Entry(state.bigMoneyPickup, "bigMoneyPickup", index) == kYes;
}

void SaveManager::BigMoneyPickupCollected(int32_t reward, int32_t index) {
    // Checked before paying, because a reward whose pickup cannot be marked could be collected
    // again and again.
    if (!HasEntry(state.bigMoneyPickup, index)) {
        WarnNoEntry(state.bigMoneyPickup, "bigMoneyPickup", index, "nothing paid");
        return;
    }
    // An entry that is already marked is not refused here, so a caller must ask
    // IsBigMoneyPickupCollected first. The money, the counter and the mark then reach the store in
    // one write.
    state.money = SaturatingAdd(state.money, reward);
    state.bigMoneyCollectedTotal = SaturatingAdd(state.bigMoneyCollectedTotal, 1);
    (*state.bigMoneyPickup)[static_cast<size_t>(index)] = kYes;
    Save();
    RefreshGarageMoney();
}

// --- privacy and consent ----------------------------------------------------------------------------------

void SaveManager::PrivacyPolicyAccepted() {
    state.userAcceptedPrivacyPolicy = kYes;
    Save();
}
bool SaveManager::DidUserConsentedToPrivacyPolicy() const {
    return state.userAcceptedPrivacyPolicy == kYes;
}

void SaveManager::SetUserConsentPersonalizedAds(bool accept) {
    state.userConsentPersonalisedAds = accept ? kConsented : kRefused;
    Save();
}
bool SaveManager::UserConsentAdsWasSet() const {
    return state.userConsentPersonalisedAds != 0;
}
bool SaveManager::DidUserConsentedToPersonalisedAds() const {
    // False covers both a refusal and a question not yet answered; UserConsentAdsWasSet tells them
    // apart.
    return state.userConsentPersonalisedAds == kConsented;
}

// --- mission lists ----------------------------------------------------------------------------------------

bool SaveManager::isPoliceMissionInitiated() const {
    // The six mission families from here on follow one pattern over their own lists. With {1, 0,
    // 0}, the level of 0 is 1 and the count is 3; finishing 1 gives {1, 1, 0}.
    return state.policeMissionsList != nullptr;
}
void SaveManager::RegisterPoliceMissions(SharedIntList newList) {
    Register(state.policeMissionsList, std::move(newList));
}
void SaveManager::FinishPoliceMission(int32_t index) {
    SetEntry(state.policeMissionsList, "policeMissionsList", index, kFinished);
}
int32_t SaveManager::GetPoliceLevel(int32_t index) const {
    return Entry(state.policeMissionsList, "policeMissionsList", index);
}
int32_t SaveManager::GetPoliceMissionsCount() const {
    // This is the length of the list, finished or not, and so the upper bound for valid indexes.
    return Count(state.policeMissionsList, "policeMissionsList");
}

bool SaveManager::IsCheckpointMissionInitiated() const {
    return state.checkpointsMissionsList != nullptr;
}
void SaveManager::RegisterCheckpointMissions(SharedIntList newList) {
    Register(state.checkpointsMissionsList, std::move(newList));
}
void SaveManager::FinishCheckpointMission(int32_t index) {
    // The result of SetEntry is dropped, so an index outside the list shows up only as a warning
    // in the log.
    SetEntry(state.checkpointsMissionsList, "checkpointsMissionsList", index, kFinished);
}
int32_t SaveManager::GetCheckpointLevel(int32_t index) const {
    return Entry(state.checkpointsMissionsList, "checkpointsMissionsList", index);
}
int32_t SaveManager::GetCheckpointMissionsCount() const {
    return Count(state.checkpointsMissionsList, "checkpointsMissionsList");
}

bool SaveManager::IsCollecttMissionInitiated() const {
    return state.collectMissionsList != nullptr;
}
void SaveManager::RegisterCollectMissions(SharedIntList newList) {
    Register(state.collectMissionsList, std::move(newList));
}
void SaveManager::FinishCollectMission(int32_t index) {
    SetEntry(state.collectMissionsList, "collectMissionsList", index, kFinished);
}
int32_t SaveManager::GetCollectLevel(int32_t index) const {
    return Entry(state.collectMissionsList, "collectMissionsList", index);
}
int32_t SaveManager::GetCollectMissionsCount() const {
    return Count(state.collectMissionsList, "collectMissionsList");
}

bool SaveManager::isVanMissionInitiated() const {
    return state.vanMissionsList != nullptr;
}
void SaveManager::RegisterVanMissions(SharedIntList newList) {
    Register(state.vanMissionsList, std::move(newList));
}
void SaveManager::FinishVanMission(int32_t index) {
    SetEntry(state.vanMissionsList, "vanMissionsList", index, kFinished);
}
int32_t SaveManager::GetVanLevel(int32_t index) const {
    return Entry(state.vanMissionsList, "vanMissionsList", index);
}
int32_t SaveManager::GetVanMissionsCount() const {
    return Count(state.vanMissionsList, "vanMissionsList");
}

bool SaveManager::isBusMissionInitiated() const {
    return state.busMissionsList != nullptr;
}
void SaveManager::RegisterBusMissions(SharedIntList newList) {
    Register(state.busMissionsList, std::move(newList));
}
void SaveManager::FinishBusMission(int32_t index) {
    SetEntry(state.busMissionsList, "busMissionsList", index, kFinished);
}
int32_t SaveManager::GetBusLevel(int32_t index) const {
    return Entry(state.busMissionsList, "busMissionsList", index);
}
int32_t SaveManager::GetBusMissionsCount() const {
    return Count(state.busMissionsList, "busMissionsList");
}

bool SaveManager::isTaxiMissionInitiated() const {
    return state.taxiMissionsList != nullptr;
}
void SaveManager::RegisterTaxiMissions(SharedIntList newList) {
    Register(state.taxiMissionsList, std::move(newList));
}
void SaveManager::FinishTaxiMission(int32_t index) {
    SetEntry(state.taxiMissionsList, "taxiMissionsList", index, kFinished);
}
int32_t SaveManager::GetTaxiLevel(int32_t index) const {
    return Entry(state.taxiMissionsList, "taxiMissionsList", index);
}
int32_t SaveManager::GetTaxiMissionsCount() const {
    return Count(state.taxiMissionsList, "taxiMissionsList");
}

// --- registration -----------------------------------------------------------------------------------------

CITYDRIVE_COMPONENT(SaveManager) {
    using S = SaveManager;
    // The names are given as text, separate from the method names, so renaming a method does not
    // rename its operation. The methods listed take at most one number or bool; those that need a
    // list, a batch or two arguments are called from code.
    type.Operation("Load", &S::Load)
        .Operation("Save", &S::Save)
        .Operation("ResetSave", &S::ResetSave)
        .Operation("GetMoney", &S::GetMoney)
        .Operation("SpendMoney", &S::SpendMoney)
        .Operation("GiveGiftReward", &S::GiveGiftReward)
        .Operation("OnClickYoutubeButtonPressed", &S::OnClickYoutubeButtonPressed)
        .Operation("OnClickInstagramButtonPressed", &S::OnClickInstagramButtonPressed)
        .Operation("OnClickFacebookButtonPressed", &S::OnClickFacebookButtonPressed)
        .Operation("OnClickTwitterButtonPressed", &S::OnClickTwitterButtonPressed)
        .Operation("PlayerPreferenceGraphicsQuality", &S::PlayerPreferenceGraphicsQuality)
        .Operation("PlayerPreferenceCameraViewDistance", &S::PlayerPreferenceCameraViewDistance)
        .Operation("UnlockCar", &S::UnlockCar)
        .Operation("RegisterBigMoneyPickups", &S::RegisterBigMoneyPickups)
        .Operation("PrivacyPolicyAccepted", &S::PrivacyPolicyAccepted)
        .Operation("SetUserConsentPersonalizedAds", &S::SetUserConsentPersonalizedAds)
        .Operation("FinishPoliceMission", &S::FinishPoliceMission)
        .Operation("FinishCheckpointMission", &S::FinishCheckpointMission)
        .Operation("FinishCollectMission", &S::FinishCollectMission)
        .Operation("FinishVanMission", &S::FinishVanMission)
        .Operation("FinishBusMission", &S::FinishBusMission)
        .Operation("FinishTaxiMission", &S::FinishTaxiMission);
}

}  // namespace citydrive
