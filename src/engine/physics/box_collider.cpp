/*
 * Turns a box collider's size, times the object's world scale, into a Box2D polygon placed in the
 * owning body's frame.
 */
#include "engine/physics/box_collider.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/log.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {
// Box2D needs a box with some area; thinner ones are made this thick (half extent, units).
constexpr float kMinHalfExtent = 0.01f;

float HalfExtent(float full, const Collider& c, const char* axis) {
    if (!std::isfinite(full)) {
        Log::Errorf("BoxCollider on '{}': size.{} is not a number; using 1", c.name(), axis);
        return 0.5f;
    }
    // SetAsBox takes half extents: a full size of -3 gives 1.5, and 0 gives 0.01.
    return std::max(std::fabs(full) * 0.5f, kMinHalfExtent);
}
}  // namespace

b2Fixture* BoxCollider::CreateFixture(b2Body& body, const ShapePose& pose, b2FixtureDef& def) const {
    b2PolygonShape shape;
    shape.SetAsBox(HalfExtent(size.x * pose.scale.x, *this, "x"),
                   HalfExtent(size.z * pose.scale.z, *this, "z"), b2Vec2(pose.offsetX, pose.offsetY),
                   pose.angle);
    // Box2D clones the shape when it creates the fixture, so a local is enough here.
    def.shape = &shape;
    return body.CreateFixture(&def);
}

CITYDRIVE_COMPONENT(BoxCollider) {
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

}  // namespace citydrive
