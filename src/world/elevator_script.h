#pragma once
// A platform that shuttles between points forever: it eases in, cruises, starts braking half a unit before
// each point, creeps to a stop, waits `delayOnPoint` seconds once its smoothed speed is below 0.01, then
// leaves for the next point (after the last, the first). Speed smoothing is per frame, movement per scaled
// second, so at time scale 0 the platform stands still while its speed keeps blending.
#include <cstdint>
#include <vector>

#include "engine/component.h"

namespace citydrive {

class ElevatorScript : public Component {
  public:
    float speed = 0.0f;                      ///< cruising speed, units/s; scene data, default 0
    float smoothTime = 0.01f;                ///< share of the speed gap closed per frame; default 0.01
    float delayOnPoint = 3.0f;               ///< stop time at each point, seconds; default 3
    std::vector<Transform*> elevatorPoints;  ///< points visited in order; scene data
    Transform* currentTarget = nullptr;      ///< the point being approached; default none
    int32_t index = 0;                       ///< index of `currentTarget` in `elevatorPoints`; default 0
    float acceleration = 0.0f;               ///< speed aimed at: `speed` or 0, units/s; default 0
    float currentSpeed = 0.0f;               ///< the smoothed speed, units/s; default 0
    float delay = 0.0f;                      ///< stop time left, seconds; default 0

    void Start() override;
    void Update() override;
    /// Heads for the next point, waiting `delayOnPoint` again at it.
    void NextTarget();
};

}  // namespace citydrive
