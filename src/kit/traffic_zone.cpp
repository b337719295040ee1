/*
 * Tests ground points against a rectangle around the object, ignoring its rotation and all
 * heights.
 */
#include "kit/traffic_zone.h"

#include <cmath>

#include "engine/type_registry.h"

namespace citydrive {

bool TrafficZone::Contains(const Vec3& point) const {
    const Vec3 c = transform().position();
    // `size.y` runs along z: 100 x 40 reaches 50 m and 20 m.
    return std::fabs(point.x - c.x) <= size.x * 0.5f && std::fabs(point.z - c.z) <= size.y * 0.5f;
}

CITYDRIVE_COMPONENT(TrafficZone) {
    using Z = TrafficZone;
    type.Field("district", &Z::district)
        .Field("size", &Z::size)
        .Field("carDensity", &Z::carDensity)
        .Field("pedestrianDensity", &Z::pedestrianDensity);
}

}  // namespace citydrive
