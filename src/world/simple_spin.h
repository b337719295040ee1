#pragma once
// A spinning decoration. It turns only while it is on screen, so decorations far from the player cost
// nothing. The rigid-body form applies the frame time twice (speed x dt x dt degrees per frame): it turns
// far slower than the transform form for the same speed, and scenes are tuned to that.
#include "engine/component.h"

namespace citydrive {

class SimpleSpin : public Component {
  public:
    float speed = 0.0f;         ///< spin rate, degrees per second; scene data, default 0
    bool useY = false;          ///< spin about the local Y axis, else the local Z axis; default false
    bool useRigidBody = false;  ///< turn the object's rigid body instead of its transform; default false

    void Update() override;

  private:
    bool warnedNoBody_ = false;
};

}  // namespace citydrive
