#pragma once
#include <memory>
#include <string>

#include "engine/component.h"

namespace citydrive {

class AsyncOperation;
class Slider;

/// The game scene's loader: loads a named scene, or the running one again, behind a loading screen whose
/// bar follows the raw progress. The banner is hidden while it loads; the next scene's facade shows it.
class LoadRestartLevelAsync : public Component {
  public:
    /// The loader of the current scene; set when it starts.
    static inline LoadRestartLevelAsync* Instance = nullptr;

    GameObject* loading = nullptr;          ///< the loading screen (holds the bar); scene data, default none
    Slider* loadingBar = nullptr;           ///< load progress, 0 to 1; default none
    std::shared_ptr<AsyncOperation> async;  ///< the load started here; none until one starts

    void Start() override;

    /// Loads scene `level` with progress.
    void LoadLevelsAsync(std::string level);
    /// Loads the running scene again with progress.
    void RestartLevel();

  private:
    void Begin(std::shared_ptr<AsyncOperation> load);
};

}  // namespace citydrive
