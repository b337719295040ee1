#pragma once
#include <string>
#include <unordered_set>
#include <vector>

namespace citydrive {

/// The problems found in one scene file, in the order found. A template used several times reports a
/// problem inside it once.
class SceneErrorList {
  public:
    void Add(std::string message) {
        if (seen_.insert(message).second) list_.push_back(std::move(message));
    }
    bool empty() const { return list_.empty(); }
    size_t size() const { return list_.size(); }
    const std::vector<std::string>& list() const { return list_; }

  private:
    std::vector<std::string> list_;
    std::unordered_set<std::string> seen_;
};

}  // namespace citydrive
