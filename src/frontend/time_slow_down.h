#pragma once
#include "engine/component.h"

namespace citydrive {

/// Flips the time scale between two values on the back key; the T key brings it back to normal speed.
class timeSlowDown : public Component {
  public:
    float timeScale1 = 0.0f;  ///< first time scale; scene data, default 0
    float timeScale2 = 0.0f;  ///< second time scale; scene data, default 0

    void Update() override;
};

}  // namespace citydrive
