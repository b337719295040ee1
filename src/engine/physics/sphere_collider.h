#pragma once
#include "engine/physics/collider.h"

namespace citydrive {

/// A circle in the ground plane.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;  ///< local units, scaled by the larger of the x and z scale, default 0.5

  protected:
    b2Fixture* CreateFixture(b2Body& body, const ShapePose& pose, b2FixtureDef& def) const override;
    Vec3 shapeSize() const override { return {radius, 0, 0}; }
};

}  // namespace citydrive
