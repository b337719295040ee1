/*
 * Builds the Box2D circle for a sphere collider, placed by the pose's offsets and sized from the
 * radius and scale.
 */
#include "engine/physics/sphere_collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/log.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {
constexpr float kMinRadius = 0.01f;
}

b2Fixture* SphereCollider::CreateFixture(b2Body& body, const ShapePose& pose, b2FixtureDef& def) const {
    // Radius 0.5 at scale x 2, z -3 gives 0.5 * 3 = 1.5; the y scale plays no part.
    float r = radius * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.z));
    if (!std::isfinite(r)) {
        Log::Errorf("SphereCollider on '{}': radius is not a number; using 0.5", name());
        r = 0.5f;
    }
    b2CircleShape shape;
    shape.m_p.Set(pose.offsetX, pose.offsetY);
    // A negative radius counts by its size, and zero becomes kMinRadius.
    shape.m_radius = std::max(std::fabs(r), kMinRadius);
    def.shape = &shape;
    return body.CreateFixture(&def);
}

CITYDRIVE_COMPONENT(SphereCollider) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

}  // namespace citydrive
