#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

namespace citydrive {

/// A list kept in the save record. Null means "absent": its owner has not registered it yet. The record and
/// the owner of a list (a mission manager, the car shop) may hold the same vector, so marking an entry
/// through the save manager is seen by the owner too.
using SharedIntList = std::shared_ptr<std::vector<int32_t>>;

/// All progress of the game. Field order is the order of the stored XML and must not change.
/// Yes/no facts are marker integers: 3 = yes for gifts, privacy and big money pickups; 1 = yes for cars and
/// finished levels.
struct SaveState {
    int32_t firstGameRun = 0;                ///< kept for old saves; nothing reads it. Default 0.
    int32_t bigMoneyPickupsInitialized = 0;  ///< kept for old saves; nothing reads it. Default 0.
    int32_t money = 0;                       ///< the player's money total. Default 0.
    SharedIntList cars;                      ///< one entry per shop car, 1 = unlocked. Default absent.
    SharedIntList bigMoneyPickup;        ///< one entry per big money pickup, 3 = collected. Default absent.
    int32_t bigMoneyCollectedTotal = 0;  ///< big money pickups collected so far. Default 0.
    SharedIntList mbAchieveReward;       ///< kept for old saves; nothing reads it. Default absent.
    int32_t qualityGraphics = 2;         ///< graphics quality index. Default 2.
    float cameraViewDistance = 350.0f;   ///< camera view distance, world units. Default 350.
    int32_t youtubeButtonPressed = 0;    ///< 3 = the YouTube gift was claimed. Default 0.
    int32_t instagramButtonPressed = 0;  ///< 3 = the Instagram gift was claimed. Default 0.
    int32_t facebookButtonPressed = 0;   ///< 3 = the Facebook gift was claimed. Default 0.
    int32_t twitterButtonPressed = 0;    ///< 3 = the Twitter gift was claimed. Default 0.
    int32_t userAcceptedPrivacyPolicy = 0;   ///< 3 = the privacy policy was accepted. Default 0.
    int32_t userConsentPersonalisedAds = 0;  ///< 0 = not asked, 1 = consented, 2 = refused. Default 0.
    SharedIntList policeMissionsList;        ///< one entry per police level, 1 = finished. Default absent.
    SharedIntList
        checkpointsMissionsList;  ///< one entry per checkpoint race level, 1 = finished. Default absent.
    SharedIntList collectMissionsList;  ///< one entry per coin-collect level, 1 = finished. Default absent.
    SharedIntList vanMissionsList;      ///< one entry per van delivery level, 1 = finished. Default absent.
    SharedIntList busMissionsList;      ///< one entry per school bus level, 1 = finished. Default absent.
    SharedIntList taxiMissionsList;     ///< one entry per taxi level, 1 = finished. Default absent.
};

/// One field of the record, for code that walks all of them (the XML and JSON forms, the tools).
struct SaveStateField {
    std::string_view name;
    std::variant<int32_t SaveState::*, float SaveState::*, SharedIntList SaveState::*> member;
};

/// Every field of SaveState, in declaration order.
const std::array<SaveStateField, 21>& SaveStateFields();

/// The field stored under `name`, or null when the record has none.
const SaveStateField* FindSaveStateField(std::string_view name);

/// True when both records hold the same values: lists compared by content (absent differs from empty), the
/// float compared by its bits so that NaN equals itself and 0 differs from -0.
bool SameValues(const SaveState& a, const SaveState& b);

/// A copy whose lists are new vectors, so changing it never touches lists shared with `state`.
SaveState DeepCopy(const SaveState& state);

}  // namespace citydrive
