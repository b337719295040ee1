#pragma once
// The light of one hour of the day: where the sun (or, at night, the moon) stands and what colour it and the
// sky give, and how dark it is. Noon is the light the city was first drawn in; morning and evening are warm
// and low, night is blue and dim, and the city's own lamps take over (see `night`).
#include "engine/math.h"

namespace citydrive {

struct DayLight {
    Vec3 towardsSun{0, 1,
                    0};      ///< unit direction to the light that casts the shadows; always above the ground
    Vec3 sunColor{1, 1, 1};  ///< what that light adds on a face turned to it
    Vec3 skyAmbient{0.5f};   ///< light from the sky on faces turned up
    Vec3 groundAmbient{0.3f};     ///< light from the ground on faces turned down
    Vec3 sky{0.6f, 0.8f, 0.95f};  ///< the sky's colour, and the fog's
    float night = 0;              ///< 0 by day, 1 in full night: lamps, lit windows and head lamps

    /// The light at `hour` (0 <= hour < 24; other values wrap).
    static DayLight At(float hour);
};

}  // namespace citydrive
