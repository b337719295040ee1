#pragma once
// A rolling ball that slows down: its velocity loses a fixed share every frame while it is awake and time
// runs (0.1% by default, about 45% over 600 frames); while time is stopped it keeps its speed.
#include "engine/component.h"

namespace citydrive {

class Rigidbody;

class BallRollFactor : public Component {
  public:
    float rollSmoothTime = 0.999f;  ///< velocity factor per frame; default 0.999
    Rigidbody* RB = nullptr;        ///< the object's own rigid body, looked up at start; default none

    void Start() override;
    void Update() override;
};

}  // namespace citydrive
