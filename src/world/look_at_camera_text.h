#pragma once
// A world label that stays parallel to the screen: it looks along the camera's own forward direction with
// the camera's up, rather than at the camera's position.
#include "engine/component.h"

namespace citydrive {

class Camera;

class LookAtCameraText : public Component {
  public:
    Camera* myCamera = nullptr;  ///< the camera to face; scene data, default none

    void Update() override;
};

}  // namespace citydrive
