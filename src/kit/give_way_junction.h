#pragma once
// An intersection without lights: one traffic car at a time drives through it, like an all-way stop. Only a
// car at its stop line (within `askDistance` of it: the first of its queue) is let in, when no other car is
// in the intersection; it holds it until it is through. Roads with priority (the ring road) have no junction
// on their exit nodes: their traffic drives through and those waiting to join give way to it.
#include <cstdint>

#include "kit/junction.h"

namespace citydrive {

class GiveWayJunction : public Junction {
  public:
    float askDistance = 4.0f;  ///< a car nearer its stop line than this may be let in, metres, default 4

    JunctionAnswer MayEnter(const AiDriving& car, int32_t phase, float distance, float speed) override;
};

}  // namespace citydrive
