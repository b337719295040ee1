/*
 * Keeps the list of cars let into an intersection and tells whether one of them conflicts with a
 * newcomer. Queries test each entry against the car's present state, so stale entries do no harm
 * until the next Enter erases them. Enter itself refuses nobody; callers such as GiveWayJunction
 * ask first.
 */
#include "kit/junction.h"

#include <algorithm>

#include "engine/type_registry.h"
#include "kit/ai_driving.h"
#include "kit/ground_math.h"

namespace citydrive {

bool Junction::StillInside(const Inside& entry) const {
    // A car that went away without leaving (taken back to its pool, moved, switched off, taken over by the
    // player or a mission) counts as gone, so the intersection never stays shut.
    const AiDriving& car = *entry.car;
    // The destroyed check comes first, so nothing else is asked of a destroyed car.
    return !car.destroyed() && car.isActiveAndEnabled() && car.vehicleStatus == VehicleStatus::AI &&
           kit::PlanarDistanceSquared(car.transform().position(), transform().position()) <= radius * radius;
}

bool Junction::CrossTrafficInside(const AiDriving& car, int32_t phase) const {
    // A negative phase makes every other car inside count; otherwise cars sharing the phase do not
    // block.
    for (const Inside& entry : inside_)
        if (entry.car != &car && (phase < 0 || entry.phase != phase) && StillInside(entry)) return true;
    return false;
}

bool Junction::OncomingTurnInside(const AiDriving& car, int32_t phase) const {
    const LaneNode* from = car.askingFrom();
    // Within one phase, cars from different exit nodes conflict only if either turns left.
    for (const Inside& entry : inside_)
        if (entry.car != &car && entry.phase == phase && entry.from != from &&
            (entry.turnsLeft || car.turningLeft()) && StillInside(entry))
            return true;
    return false;
}

JunctionAnswer Junction::Enter(const AiDriving& car, int32_t phase) {
    // Dropping the car's own old entry first keeps it listed once when it enters again.
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&](const Inside& e) { return e.car == &car || !StillInside(e); }),
                  inside_.end());
    inside_.push_back({&car, phase, car.askingFrom(), car.turningLeft()});
    return JunctionAnswer::Entered;
}

void Junction::Leave(const AiDriving& car) {
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(), [&](const Inside& e) { return e.car == &car; }),
        inside_.end());
}

size_t Junction::CarsInside() const {
    return static_cast<size_t>(
        std::count_if(inside_.begin(), inside_.end(), [&](const Inside& e) { return StillInside(e); }));
}

CITYDRIVE_COMPONENT(Junction) {
    type.Field("radius", &Junction::radius);
}

}  // namespace citydrive
