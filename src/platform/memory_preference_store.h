#pragma once
#include <map>
#include <variant>

#include "platform/preference_store.h"

namespace citydrive {

/// A preference store that lives in memory only, with the same semantics as the device store; for tests and
/// for runs that must leave no trace.
class MemoryPreferenceStore : public PreferenceStore {
  public:
    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Apply(const PreferenceBatch& batch) override;
    std::vector<std::string> Keys() const override;
    std::optional<PreferenceKind> KindOf(const std::string& key) const override;

  private:
    // Floats are held as their bits so that every NaN payload comes back as it was stored.
    struct FloatBits {
        uint32_t bits;
    };
    using Value = std::variant<int32_t, FloatBits, std::string>;

    std::map<std::string, Value> values_;
};

}  // namespace citydrive
