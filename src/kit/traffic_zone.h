#pragma once
// A district of the city as the traffic spawner sees it: a rectangle on the ground (centred on its object,
// `size` metres east-west and north-south) and how busy its streets are. While the player is in it the
// spawner keeps `carDensity` x its car count and `pedestrianDensity` x its pedestrian count around them.
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class TrafficZone : public Component {
  public:
    std::string district;            ///< the district's name ("centre", "homes", ...), default empty
    Vec2 size{0.0f, 0.0f};           ///< extent east-west and north-south, metres, default 0 x 0
    float carDensity = 1.0f;         ///< share of the spawner's car count kept here, default 1
    float pedestrianDensity = 1.0f;  ///< share of its pedestrian count kept here, default 1

    /// Whether `point` lies in the zone (its edges included).
    bool Contains(const Vec3& point) const;
};

}  // namespace citydrive
