#pragma once
// The one owner of the save record. It lives from the first scene that contains it to the end of the run;
// a copy in a later scene removes itself when it wakes. Every change writes the whole record as XML text
// under the preference key "save", at once; there is no other cache. Operations that belong together hold
// their writes in a SingleWrite, so they reach the store as one.
//
// A store that fails a write never ends the game: the record plays on in memory, the player is told once,
// and the next change writes it all. A stored record that cannot be read is never written over before it has
// been kept under "save.corrupt": keeping it and starting the fresh record are one transaction.
//
// Indices come from scene data (shop cars, mission levels, pickups): one outside its list does nothing but
// write a warning naming the list and the index, and reads of it give 0 / false. Money is held at the int32
// limits instead of wrapping.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "state/save_state.h"

namespace citydrive {

class PreferenceBatch;
class PreferenceStore;

class SaveManager : public Component {
  public:
    /// Preference key of the stored record.
    static constexpr const char* kSaveKey = "save";
    /// Where an unreadable stored record is kept before a fresh one replaces it. Each later one gets the
    /// next free numbered key ("save.corrupt.2", "save.corrupt.3", ...): no kept record is ever written over.
    static constexpr const char* kCorruptSaveKey = "save.corrupt";
    /// How many unreadable records are kept at most; a newer one is then left where it is, unreplaced.
    static constexpr int kMaxKeptRecords = 100;
    /// The key of the `number`th kept record, from 1: "save.corrupt", "save.corrupt.2", ...
    static std::string CorruptSaveKey(int number);

    /// The live manager; null before the first one wakes and after it is destroyed.
    static inline SaveManager* Instance = nullptr;

    /// The current record; every operation works on it.
    SaveState state;

    /// Holds back the record's writes while it lives and writes the record once when the last one ends.
    class SingleWrite {
      public:
        explicit SingleWrite(SaveManager& manager);
        ~SingleWrite();
        SingleWrite(const SingleWrite&) = delete;
        SingleWrite& operator=(const SingleWrite&) = delete;

      private:
        SaveManager& manager_;
    };

    void Awake() override;

    /// Reads the record from "save"; creates and writes a fresh one when there is none or it is unreadable.
    void Load();
    /// Writes the record under "save", replacing the previous text; false when the store refused.
    bool Save();
    /// Writes the record and `alongside` in one transaction; false (nothing written) when the store refused.
    bool SaveWith(const PreferenceBatch& alongside);
    /// Deletes "save"; the record in memory stays and the next change writes it back.
    void ResetSave();

    // Money. The garage display is refreshed where noted.
    void GetMoney(int32_t MoneyReward);   ///< adds; refreshes the garage display
    void SpendMoney(int32_t Amount);      ///< subtracts without testing the balance; refreshes the display
    void GiveGiftReward(int32_t reward);  ///< adds; the caller refreshes the display
    /// Spends as SpendMoney and writes `alongside` (what the money bought) in the same transaction. When the
    /// store refuses, the money is put back and false returned: nothing was bought.
    bool SpendMoneyWith(int32_t Amount, const PreferenceBatch& alongside);

    // Social gifts: each sets its flag to 3.
    void OnClickYoutubeButtonPressed();
    void OnClickInstagramButtonPressed();
    void OnClickFacebookButtonPressed();
    void OnClickTwitterButtonPressed();

    // Settings.
    void PlayerPreferenceGraphicsQuality(int32_t index);
    void PlayerPreferenceCameraViewDistance(float value);

    // Shop cars.
    bool IsCarsShopIntitialized() const;
    void RegisterCarList(SharedIntList toList);
    void UnlockCar(int32_t index);

    // Big money pickups.
    /// Makes `bigMoneyPickup` hold at least `count` entries: created with zeros when absent, extended with
    /// zeros when shorter; longer lists keep their entries. Saves only when something changed.
    void RegisterBigMoneyPickups(int32_t count);
    bool IsBigMoneyPickupCollected(int32_t index) const;
    /// Pays `reward`, counts the pickup and marks it collected, even if it was collected before.
    void BigMoneyPickupCollected(int32_t reward, int32_t index);

    // Privacy and advert consent.
    void PrivacyPolicyAccepted();
    bool DidUserConsentedToPrivacyPolicy() const;
    void SetUserConsentPersonalizedAds(bool accept);
    bool UserConsentAdsWasSet() const;
    bool DidUserConsentedToPersonalisedAds() const;

    // Mission lists. Register keeps the very list given, so its owner sees entries marked here.
    bool isPoliceMissionInitiated() const;
    void RegisterPoliceMissions(SharedIntList newList);
    void FinishPoliceMission(int32_t index);
    int32_t GetPoliceLevel(int32_t index) const;
    int32_t GetPoliceMissionsCount() const;

    bool IsCheckpointMissionInitiated() const;
    void RegisterCheckpointMissions(SharedIntList newList);
    void FinishCheckpointMission(int32_t index);
    int32_t GetCheckpointLevel(int32_t index) const;
    int32_t GetCheckpointMissionsCount() const;

    bool IsCollecttMissionInitiated() const;
    void RegisterCollectMissions(SharedIntList newList);
    void FinishCollectMission(int32_t index);
    int32_t GetCollectLevel(int32_t index) const;
    int32_t GetCollectMissionsCount() const;

    bool isVanMissionInitiated() const;
    void RegisterVanMissions(SharedIntList newList);
    void FinishVanMission(int32_t index);
    int32_t GetVanLevel(int32_t index) const;
    int32_t GetVanMissionsCount() const;

    bool isBusMissionInitiated() const;
    void RegisterBusMissions(SharedIntList newList);
    void FinishBusMission(int32_t index);
    int32_t GetBusLevel(int32_t index) const;
    int32_t GetBusMissionsCount() const;

    bool isTaxiMissionInitiated() const;
    void RegisterTaxiMissions(SharedIntList newList);
    void FinishTaxiMission(int32_t index);
    int32_t GetTaxiLevel(int32_t index) const;
    int32_t GetTaxiMissionsCount() const;

  private:
    PreferenceStore& Preferences() const;
    /// Starts a fresh record in place of the unreadable `text`, keeping `text` under "save.corrupt".
    void StartOverKeeping(std::string text, const std::string& whyNot);
    void RefreshGarageMoney() const;
    /// Sets entry `index` of `list` (named `what` in the warning) and saves; false when there is no such
    /// entry.
    bool SetEntry(const SharedIntList& list, std::string_view what, int32_t index, int32_t value);
    int32_t Entry(const SharedIntList& list, std::string_view what, int32_t index) const;
    int32_t Count(const SharedIntList& list, std::string_view what) const;
    void Register(SharedIntList& list, SharedIntList newList);

    /// The number of the first kept-record key that holds nothing; 0 when all of them are taken.
    int FreeCorruptSaveNumber(PreferenceStore& store) const;

    /// An unreadable stored record that is not yet kept aside; every write keeps it first, under
    /// `unkeptRecordKey_`.
    std::optional<std::string> unkeptRecord_;
    std::string unkeptRecordKey_;
    /// The store could not be read at start: what it holds is unknown, so this run writes nothing over it.
    bool storeUnread_ = false;
    int heldWrites_ = 0;
    bool writeHeld_ = false;
};

}  // namespace citydrive
