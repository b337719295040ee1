#pragma once
// Where the street lamps stand: along both kerbs of every straight stretch of road, in turn on one side and
// the other, clear of the crossings with other roads and of its ends. Worked out from the ground pieces once,
// when the still city is built; the renderer draws those in view, lit after dark.
#include <vector>

#include "app/render3d/frame_scene.h"

namespace citydrive {

struct StreetLamp {
    Vec3 foot{0};          ///< foot of the post, on the pavement
    float yawDegrees = 0;  ///< the way the arm reaches (over the road)
};

class StreetLamps {
  public:
    static constexpr float kSpacing = 30.0f;  ///< metres between lamps along a kerb
    static constexpr float kClearOfEnds =
        9.0f;                                ///< no lamp this close to a stretch's ends or another road, m
    static constexpr float kKerbGap = 0.9f;  ///< the post stands this far behind the kerb, metres

    /// The lamps of the road pieces in `ground`, in their order (so every frame and run lists them alike).
    static std::vector<StreetLamp> Place(const std::vector<GroundPiece>& ground);
};

}  // namespace citydrive
