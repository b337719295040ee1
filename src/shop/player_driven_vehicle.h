#pragma once

namespace citydrive {

class Collider;

/// The showroom's test for "the vehicle the player drives": the root object of `other` carries an AI-driving
/// component whose status is Player. The vehicle's tag does not enter into it: the city tags every vehicle
/// root "Vehicle", the one the player drives included, so a test that wanted another tag would never hold.
bool IsPlayerDrivenVehicle(Collider& other);

}  // namespace citydrive
