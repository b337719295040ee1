/*
 * Describes the save record as a table of names and member pointers, and builds lookup, comparison
 * and deep copy by walking that table. A member left out of it would be ignored by SameValues and
 * would stay shared after DeepCopy, so a new field needs an entry here and a larger array size.
 */
#include "state/save_state.h"

#include <bit>

namespace citydrive {

const std::array<SaveStateField, 21>& SaveStateFields() {
    using S = SaveState;
    static const std::array<SaveStateField, 21> fields{{
        {"firstGameRun", &S::firstGameRun},
        {"bigMoneyPickupsInitialized", &S::bigMoneyPickupsInitialized},
        {"money", &S::money},
        {"cars", &S::cars},
        {"bigMoneyPickup", &S::bigMoneyPickup},
        {"bigMoneyCollectedTotal", &S::bigMoneyCollectedTotal},
        {"mbAchieveReward", &S::mbAchieveReward},
        {"qualityGraphics", &S::qualityGraphics},
        {"cameraViewDistance", &S::cameraViewDistance},
        {"youtubeButtonPressed", &S::youtubeButtonPressed},
        {"instagramButtonPressed", &S::instagramButtonPressed},
        {"facebookButtonPressed", &S::facebookButtonPressed},
        {"twitterButtonPressed", &S::twitterButtonPressed},
        {"userAcceptedPrivacyPolicy", &S::userAcceptedPrivacyPolicy},
        {"userConsentPersonalisedAds", &S::userConsentPersonalisedAds},
        {"policeMissionsList", &S::policeMissionsList},
        {"checkpointsMissionsList", &S::checkpointsMissionsList},
        {"collectMissionsList", &S::collectMissionsList},
        {"vanMissionsList", &S::vanMissionsList},
        {"busMissionsList", &S::busMissionsList},
        {"taxiMissionsList", &S::taxiMissionsList},
    }};
    return fields;
}

const SaveStateField* FindSaveStateField(std::string_view name) {
    for (const SaveStateField& field : SaveStateFields()) {
        // Names must match exactly, including case.
        if (field.name == name) return &field;
    }
    return nullptr;
}

namespace {

struct SameField {
    const SaveState& a;
    const SaveState& b;
    bool operator()(int32_t SaveState::*m) const { return a.*m == b.*m; }
    bool operator()(float SaveState::*m) const {
        // Compares 0x00000000 with 0x80000000 for 0 and -0, which == would call equal.
        return std::bit_cast<uint32_t>(a.*m) == std::bit_cast<uint32_t>(b.*m);
    }
    bool operator()(SharedIntList SaveState::*m) const {
        const SharedIntList& x = a.*m;
        const SharedIntList& y = b.*m;
        // Past this line both pointers are set; a null list beside an empty one has already given
        // false.
        if (!x || !y) return !x && !y;
        return *x == *y;
    }
};

}  // namespace

bool SameValues(const SaveState& a, const SaveState& b) {
    for (const SaveStateField& field : SaveStateFields()) {
        if (!std::visit(SameField{a, b}, field.member)) return false;
    }
    return true;
}

SaveState DeepCopy(const SaveState& state) {
    // This copies only the pointers, so until the loop replaces them both records share their
    // vectors.
    SaveState copy = state;
    for (const SaveStateField& field : SaveStateFields()) {
        if (auto* list = std::get_if<SharedIntList SaveState::*>(&field.member)) {
            SharedIntList& target = copy.**list;
            // Absent lists are left null, which keeps them distinct from empty ones.
            if (target) target = std::make_shared<std::vector<int32_t>>(*target);
        }
    }
    return copy;
}

}  // namespace citydrive
