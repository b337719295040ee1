#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A view of the world from above. The front end draws through the enabled camera with the highest `depth`;
/// a camera with a target follows it each LateUpdate.
class Camera : public Component {
  public:
    Transform* target = nullptr;    ///< followed object, may be null
    float viewHeight = 60.0f;       ///< world units seen from the bottom to the top of the screen, default 60
    float followSharpness = 8.0f;   ///< how fast it catches up (1/s), default 8; 0 snaps
    bool rotateWithTarget = false;  ///< turns the view with the target's heading, default false
    int depth = 0;                  ///< draw priority, default 0
    Color background{0.2f, 0.22f, 0.25f, 1.0f};  ///< clear colour

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// The enabled camera with the highest depth in the current engine, or null.
    static Camera* Main();
};

}  // namespace citydrive
