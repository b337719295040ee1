#pragma once
// A preference store that fails on cue, for the paths that must outlive a failing device store.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_preference_store.h"
#include "platform/preference_batch.h"

namespace citydrive::testing {

/// Keeps its values in memory and throws PreferenceStoreError, leaving them as they were, on the operation
/// numbered `failAt` (every operation counts, reads included, from 1) and on every write of a refused kind.
class FaultyPreferenceStore : public PreferenceStore {
  public:
    /// The kinds of operation, for refusing some of them.
    enum Operation : unsigned {
        kRead = 1,
        kSetInt = 2,
        kSetFloat = 4,
        kSetString = 8,
        kDelete = 16,
        kDeleteAll = 32,
        kBatch = 64,
        kEveryWrite = kSetInt | kSetFloat | kSetString | kDelete | kDeleteAll | kBatch,
    };

    MemoryPreferenceStore inner;  ///< the values; tests set them up and read them back directly
    mutable long operations = 0;  ///< operations so far, failed ones included
    long failAt = 0;              ///< the operation that fails; 0: none
    unsigned refused = 0;         ///< kinds of operation that always fail
    PreferenceStoreError::Cause cause = PreferenceStoreError::Cause::NoSpace;
    mutable long failures = 0;  ///< operations failed so far

    bool HasKey(const std::string& key) const override { return Count(kRead), inner.HasKey(key); }
    int32_t GetInt(const std::string& key, int32_t fallback) const override {
        return Count(kRead), inner.GetInt(key, fallback);
    }
    float GetFloat(const std::string& key, float fallback) const override {
        return Count(kRead), inner.GetFloat(key, fallback);
    }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        return Count(kRead), inner.GetString(key, fallback);
    }
    void SetInt(const std::string& key, int32_t value) override { Count(kSetInt), inner.SetInt(key, value); }
    void SetFloat(const std::string& key, float value) override {
        Count(kSetFloat), inner.SetFloat(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        Count(kSetString), inner.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { Count(kDelete), inner.DeleteKey(key); }
    void DeleteAll() override { Count(kDeleteAll), inner.DeleteAll(); }
    void Apply(const PreferenceBatch& batch) override { Count(kBatch), inner.Apply(batch); }
    std::vector<std::string> Keys() const override { return Count(kRead), inner.Keys(); }
    std::optional<PreferenceKind> KindOf(const std::string& key) const override {
        return Count(kRead), inner.KindOf(key);
    }
    std::string StoredText(const std::string& key) const override {
        return Count(kRead), inner.StoredText(key);
    }

  private:
    void Count(Operation operation) const {
        ++operations;
        if (operations != failAt && (refused & operation) == 0) return;
        ++failures;
        throw PreferenceStoreError("preference store 'faulty': operation " + std::to_string(operations) +
                                       " fails: " + CauseText(cause),
                                   cause);
    }
};

}  // namespace citydrive::testing
