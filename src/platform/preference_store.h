#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace citydrive {

class PreferenceBatch;

/// Raised when the store cannot be opened, read or written; the message names the file and the cause.
class PreferenceStoreError : public std::runtime_error {
  public:
    /// What kept the operation from happening, as far as it is known.
    enum class Cause { Other, NoSpace, ReadOnly, Locked };

    explicit PreferenceStoreError(const std::string& message, Cause cause = Cause::Other)
        : std::runtime_error(message), cause_(cause) {}

    Cause cause() const { return cause_; }

  private:
    Cause cause_;
};

/// A few words for the player about `cause` ("no space left on the device", ...).
const char* CauseText(PreferenceStoreError::Cause cause);

/// What a stored value is; a key holds exactly one kind. `Unreadable` is a row this build cannot take (a
/// file written by hand or by another version): the getters treat it as absent, and it can be deleted.
enum class PreferenceKind { Int, Float, String, Unreadable };

/// The device's key-value store of integers, floats and texts. Every Set is durable when it returns.
/// A key holds one value of one kind; setting another kind replaces it. Getters return the fallback when
/// the key is missing, holds another kind or is unreadable. Every operation throws PreferenceStoreError when
/// the store fails it; a failed write or batch leaves the store as it was.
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
    /// Applies every write of `batch`, in order, as one transaction: all of them are durable when it
    /// returns, and none of them when it throws.
    virtual void Apply(const PreferenceBatch& batch) = 0;
    /// Every key, sorted; for the command-line tools.
    virtual std::vector<std::string> Keys() const = 0;

    /// The kind the key holds, or nothing when it is missing; for the command-line tools. The default tells
    /// the kinds apart through the getters' fallbacks, which no stored value can match twice.
    virtual std::optional<PreferenceKind> KindOf(const std::string& key) const;
    /// The stored value as text whatever its kind, an unreadable one included (so that it can be shown and
    /// kept); empty when the key is missing.
    virtual std::string StoredText(const std::string& key) const;
};

}  // namespace citydrive
