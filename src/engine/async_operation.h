#pragma once
#include <memory>
#include <string>
#include <vector>

namespace citydrive {

class SceneLoader;

/// A scene load spread over frames. `progress` climbs from 0 to 0.9 while the scene is built (one share per
/// frame), stays at 0.9 for at least one frame, and becomes 1 (with `isDone`) when the new scene replaces the
/// old one at the end of a frame. A failed load ends done, `failed`, below 1, and the old scene keeps
/// running.
class AsyncOperation {
  public:
    AsyncOperation();
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    /// When false, the load waits at 0.9 with the built scene until it is set true again; default true.
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return !errors_.empty(); }
    /// The load's problems ("<file>: <JSON path>: ..."), when it failed.
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    std::unique_ptr<SceneLoader> loader_;
    float progress_ = 0.0f;
    bool built_ = false;
    int builtFrame_ = -1;
    bool done_ = false;
    std::vector<std::string> errors_;
};

}  // namespace citydrive
