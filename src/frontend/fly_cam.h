#pragma once
// A free-flying camera for looking around a scene while building it: the pointer turns it (pitch held
// within straight up and straight down) and the movement axes fly it along its own forward and right.
// Speeds are per frame, not per second, as the tool has always been tuned.
#include "engine/component.h"

namespace citydrive {

class FlyCam : public Component {
  public:
    float lookSpeed = 15.0f;  ///< degrees per unit of pointer movement; default 15
    float moveSpeed = 15.0f;  ///< units per frame at full axis input; default 15
    float rotationX = 0.0f;   ///< accumulated yaw, degrees; default 0
    float rotationY = 0.0f;   ///< accumulated pitch, degrees, -90 .. 90; default 0

    void Update() override;
};

}  // namespace citydrive
