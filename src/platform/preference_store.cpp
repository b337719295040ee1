/*
 * Words failure causes for messages and gives stores default ways to find a value's kind and show
 * it as text, built only on HasKey and the getters.
 */
#include "platform/preference_store.h"

#include <fmt/format.h>

#include <bit>

namespace citydrive {

const char* CauseText(PreferenceStoreError::Cause cause) {
    switch (cause) {
        case PreferenceStoreError::Cause::NoSpace:
            return "no space left on the device";
        case PreferenceStoreError::Cause::ReadOnly:
            return "the store is read-only";
        case PreferenceStoreError::Cause::Locked:
            return "another program holds the store locked";
        case PreferenceStoreError::Cause::Other:
            break;
    }
    return "the store failed";
}

std::optional<PreferenceKind> PreferenceStore::KindOf(const std::string& key) const {
    if (!HasKey(key)) return std::nullopt;
    // Two different fallbacks can agree only if the stored value came back: a stored 0 gives 0 and
    // 0, a text gives 0 and 1.
    if (GetInt(key, 0) == GetInt(key, 1)) return PreferenceKind::Int;
    // Bits are compared because a stored NaN never equals itself and would be taken for a text.
    if (std::bit_cast<uint32_t>(GetFloat(key, 0.0f)) == std::bit_cast<uint32_t>(GetFloat(key, 1.0f))) {
        return PreferenceKind::Float;
    }
    return PreferenceKind::String;
}

std::string PreferenceStore::StoredText(const std::string& key) const {
    // A missing key is folded into Unreadable here and so gives empty text.
    switch (KindOf(key).value_or(PreferenceKind::Unreadable)) {
        case PreferenceKind::Int:
            return std::to_string(GetInt(key));
        case PreferenceKind::Float:
            // The shortest form that reads back to the same float.
            return fmt::format("{}", GetFloat(key));
        case PreferenceKind::String:
            return GetString(key);
        case PreferenceKind::Unreadable:
            break;
    }
    return {};
}

}  // namespace citydrive
