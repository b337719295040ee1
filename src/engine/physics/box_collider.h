#pragma once
#include "engine/physics/collider.h"

namespace citydrive {

/// A box in the ground plane; `size.x` is its width and `size.z` its length (y is ignored).
class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};  ///< full extents, local units (x and z used), default (1, 1, 1)

  protected:
    b2Fixture* CreateFixture(b2Body& body, const ShapePose& pose, b2FixtureDef& def) const override;
    Vec3 shapeSize() const override { return size; }
};

}  // namespace citydrive
