#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace citydrive {

class AsyncOperation;
class Slider;

/// The plain splash: waits, then loads the next scene behind a bar that shows the raw progress.
class SplashScreen : public Component {
  public:
    std::string NextSceneToLoad;            ///< scene to load; scene data, default empty
    float delay = 0.0f;                     ///< seconds before loading; default 0
    Slider* loadingBar = nullptr;           ///< load progress, 0 to 1; default none
    std::shared_ptr<AsyncOperation> async;  ///< the load started here; none until it starts

    void Start() override;

  private:
    Routine LoadAfterDelay();
};

}  // namespace citydrive
