#pragma once
// Removes its object after a lifetime of scaled game time (sparks, shattered glass, spent pickups).
#include "engine/component.h"

namespace citydrive {

class DispawnInSeconds : public Component {
  public:
    float dispawnIn = 0.0f;  ///< lifetime left, seconds of game time; scene data, default 0

    void Update() override;
};

}  // namespace citydrive
