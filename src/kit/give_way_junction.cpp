/*
 * Admits a car only near its stop line and while no other car is inside.
 */
#include "kit/give_way_junction.h"

#include "engine/type_registry.h"

namespace citydrive {

JunctionAnswer GiveWayJunction::MayEnter(const AiDriving& car, int32_t, float distance, float) {
    // Written negated so that a NaN distance waits too.
    if (!(distance <= askDistance) || CrossTrafficInside(car, -1)) return JunctionAnswer::Wait;
    return Enter(car, -1);
}

CITYDRIVE_COMPONENT(GiveWayJunction) {
    type.Base<Junction>().Field("askDistance", &GiveWayJunction::askDistance);
}

}  // namespace citydrive
