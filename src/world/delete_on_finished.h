#pragma once
// Removes its object once the particle effect on it has stopped emitting (one-shot explosions, dust).
#include "engine/component.h"

namespace citydrive {

class DeleteOnFinished : public Component {
  public:
    void Update() override;

  private:
    bool warnedNoEffect_ = false;
};

}  // namespace citydrive
