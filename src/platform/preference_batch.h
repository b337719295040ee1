#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace citydrive {

/// Writes that belong together, such as a purchase's money and what it bought: a store applies all of them,
/// in order, as one transaction, or none of them.
class PreferenceBatch {
  public:
    /// The write that removes its key.
    struct Removal {};
    using Value = std::variant<int32_t, float, std::string, Removal>;
    struct Write {
        std::string key;
        Value value;
    };

    PreferenceBatch& SetInt(std::string key, int32_t value);
    PreferenceBatch& SetFloat(std::string key, float value);
    PreferenceBatch& SetString(std::string key, std::string value);
    PreferenceBatch& DeleteKey(std::string key);
    /// Adds the writes of `other` after this batch's own.
    PreferenceBatch& Append(const PreferenceBatch& other);

    const std::vector<Write>& Writes() const { return writes_; }
    bool Empty() const { return writes_.empty(); }

  private:
    std::vector<Write> writes_;
};

}  // namespace citydrive
