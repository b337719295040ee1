/*
 * Keeps preferences in a map from key to a variant, so setting a key replaces its value and its
 * kind together. The getters never convert between kinds. Apply replays a batch through the same
 * setters and DeleteKey that single writes use, so both routes store values alike.
 */
#include "platform/memory_preference_store.h"

#include <bit>
#include <type_traits>

#include "platform/preference_batch.h"

namespace citydrive {

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

int32_t MemoryPreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // get_if gives null for another kind: a key set with SetFloat yields the fallback here, even
    // if it holds 3.0.
    const auto* value = std::get_if<int32_t>(&it->second);
    return value ? *value : fallback;
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<FloatBits>(&it->second);
    return value ? std::bit_cast<float>(value->bits) : fallback;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : fallback;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
    // The getter reverses this cast, so -0.0 also keeps its sign.
    values_[key] = FloatBits{std::bit_cast<uint32_t>(value)};
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    // Erasing a missing key does nothing.
    values_.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    values_.clear();
}

void MemoryPreferenceStore::Apply(const PreferenceBatch& batch) {
    // Order matters when a key repeats: SetInt to 5 followed by DeleteKey leaves the key missing.
    for (const PreferenceBatch::Write& write : batch.Writes()) {
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // T must be free of const and reference; otherwise none of these tests would match
                // and every write would end in the last branch, which deletes. A new alternative
                // in the batch's Value would land there too.
                if constexpr (std::is_same_v<T, int32_t>) {
                    SetInt(write.key, value);
                } else if constexpr (std::is_same_v<T, float>) {
                    SetFloat(write.key, value);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    SetString(write.key, value);
                } else {
                    DeleteKey(write.key);
                }
            },
            write.value);
    }
}

std::vector<std::string> MemoryPreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map iterates in key order, which gives the sorted list the interface promises.
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

std::optional<PreferenceKind> MemoryPreferenceStore::KindOf(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // The numbers follow the order of alternatives in Value: int32_t, FloatBits, std::string.
    // Reordering them there would make this report wrong kinds.
    switch (it->second.index()) {
        case 0:
            return PreferenceKind::Int;
        case 1:
            return PreferenceKind::Float;
        default:
            return PreferenceKind::String;
    }
}

}  // namespace citydrive
