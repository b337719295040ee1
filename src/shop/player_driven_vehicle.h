#pragma once
#include <string>

namespace citydrive {

class Collider;

/// The showroom's test for "the vehicle the player drives": the root object of `other` carries an AI-driving
/// component whose status is Player, and `tag` (the collider's own tag or its root's, as each trigger says)
/// is not "Vehicle".
bool IsPlayerDrivenVehicle(Collider& other, const std::string& tag);

}  // namespace citydrive
