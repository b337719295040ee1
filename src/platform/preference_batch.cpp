/*
 * Collects writes in call order and returns the batch itself for chaining. Repeated keys are
 * neither merged nor dropped, so whoever applies the list must keep its order.
 */
#include "platform/preference_batch.h"

#include <utility>

namespace citydrive {

PreferenceBatch& PreferenceBatch::SetInt(std::string key, int32_t value) {
    writes_.push_back({std::move(key), value});
    return *this;
}

PreferenceBatch& PreferenceBatch::SetFloat(std::string key, float value) {
    writes_.push_back({std::move(key), value});
    return *this;
}

PreferenceBatch& PreferenceBatch::SetString(std::string key, std::string value) {
    writes_.push_back({std::move(key), std::move(value)});
    return *this;
}

PreferenceBatch& PreferenceBatch::DeleteKey(std::string key) {
    // A removal is queued like any other write, so a later Set can bring the key back.
    writes_.push_back({std::move(key), Removal{}});
    return *this;
}

PreferenceBatch& PreferenceBatch::Append(const PreferenceBatch& other) {
    writes_.insert(writes_.end(), other.writes_.begin(), other.writes_.end());
    return *this;
}

}  // namespace citydrive
