#pragma once
#include "engine/component.h"

namespace citydrive {

/// The manager of the mission type "normalCar". No missions of this type exist; the hub holds it so every
/// type key has a manager, and dispatch to it does nothing.
class CarsMissionManager : public Component {};

}  // namespace citydrive
