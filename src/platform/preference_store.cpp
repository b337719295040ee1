#include "platform/preference_store.h"

#include <bit>

namespace citydrive {

std::optional<PreferenceKind> PreferenceStore::KindOf(const std::string& key) const {
    if (!HasKey(key)) return std::nullopt;
    if (GetInt(key, 0) == GetInt(key, 1)) return PreferenceKind::Int;
    if (std::bit_cast<uint32_t>(GetFloat(key, 0.0f)) == std::bit_cast<uint32_t>(GetFloat(key, 1.0f))) {
        return PreferenceKind::Float;
    }
    return PreferenceKind::String;
}

}  // namespace citydrive
