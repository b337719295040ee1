#pragma once
#include "engine/component.h"

namespace citydrive {

/// Reloads the running scene at once, without a loading screen.
class Restart : public Component {
  public:
    void RestartLevel();
};

}  // namespace citydrive
