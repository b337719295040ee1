#pragma once
// A light prop of the street (a tree, a sign pole, a hydrant) that a fast vehicle knocks over instead of
// stopping dead against it. Below `knockSpeed` it stands as solid as a wall; from it on, the hit lays it
// down: its colliders go off (nothing more bumps into it), the vehicle goes on with `keptSpeed` of the speed
// it came with, and the prop falls over in `fallTime` the way it was pushed and lies there until the scene
// starts again. Heavy props (crates, barriers, kiosks) do not carry it and stop a car as before.
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class KnockOverProp : public Component {
  public:
    float knockSpeed = 25.0f;  ///< speed of the hit from which it falls, km/h; default 25
    float keptSpeed = 0.7f;    ///< share of its speed the hitting vehicle keeps, 0..1; default 0.7
    float fallTime = 0.7f;     ///< seconds from the hit until it lies flat; default 0.7
    bool knockedOver = false;  ///< it has been hit hard enough; read-only
    float fallen = 0.0f;       ///< how far it has fallen, degrees from upright (90 flat); read-only

    void Awake() override;
    void OnCollisionEnter(Collision& collision) override;
    void Update() override;

  private:
    Quat upright_{1, 0, 0, 0};
    Vec3 axis_{1, 0, 0};  ///< the horizontal axis it turns about as it falls
};

}  // namespace citydrive
