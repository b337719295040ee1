#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace citydrive {

/// Raised when the store cannot be opened, read or written; the message names the file and the cause.
class PreferenceStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// What a stored value is; a key holds exactly one kind.
enum class PreferenceKind { Int, Float, String };

/// The device's key-value store of integers, floats and texts. Every Set is durable when it returns.
/// A key holds one value of one kind; setting another kind replaces it. Getters return the fallback when
/// the key is missing or holds another kind.
class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Every key, sorted; for the command-line tools.
    virtual std::vector<std::string> Keys() const = 0;

    /// The kind the key holds, or nothing when it is missing; for the command-line tools. The default tells
    /// the kinds apart through the getters' fallbacks, which no stored value can match twice.
    virtual std::optional<PreferenceKind> KindOf(const std::string& key) const;
};

}  // namespace citydrive
