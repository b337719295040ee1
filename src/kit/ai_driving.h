#pragma once
// The AI driver of a vehicle. Its status says who drives (see VehicleStatus); in AI and MissionAi it steers
// toward the route point at `currentWaypoint` and advances when it comes within `detectingDistance` of it
// (or when a trigger point tells it to); after the last point it starts again at 0, so routes loop.
#include <string>
#include <vector>

#include "engine/component.h"
#include "kit/vehicle_status.h"

namespace citydrive {

class Rigidbody;

class AiDriving : public Component {
  public:
    VehicleStatus vehicleStatus =
        VehicleStatus::EmptyOff;  ///< who drives now; set from `startStatus` on wake
    std::string startStatus =
        "EmptyOff";               ///< scene data: status name at wake ("AI" for traffic), default "EmptyOff"
    float cruisingSpeed = 40.0f;  ///< speed it holds on its route, km/h, default 40
    float currentSpeed = 0.0f;    ///< speed over ground, km/h; read-only for others
    float detectingDistance = 6.0f;  ///< distance at which a route point counts as reached, metres, default 6
    std::vector<GameObject*> route;  ///< the points it follows, in order; default none
    int32_t currentWaypoint = 0;     ///< index into `route` of the point it drives to, default 0
    Rigidbody* rigidbody = nullptr;  ///< the vehicle's body; found on the object when left unset
    GameObject* entryTrigger = nullptr;  ///< the car's get-in volume; a mission may switch it; default none

    void Awake() override;
    void FixedUpdate() override;

    /// Sets the cruising speed (km/h) and the status in one call.
    void SetSpeedAndStatus(float speed, VehicleStatus status);
    /// Hands over a new route and starts it from its first point.
    void AssignRoute(const std::vector<GameObject*>& points);
    /// Drives to the next route point (back to the first after the last).
    void AdvanceToNextWaypoint();
    /// Starts the route again from its first point.
    void Restart();
    /// The route point it drives to, or null without a route.
    GameObject* CurrentWaypointObject() const;
};

}  // namespace citydrive
