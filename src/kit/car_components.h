#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace citydrive {

/// The game's data on a car: its vehicle type key and the parts that passengers use.
class CarComponents : public Component {
  public:
    std::string carType =
        "normalCar";  ///< vehicle type key ("taxi", "police", "bus", "van", ...); default "normalCar"
    std::vector<GameObject*>
        passangers;  ///< seat figures shown as passengers on board, in seat order; default none
    Transform* passangerPoint =
        nullptr;  ///< where passengers appear beside the door (position and rotation); default none
    Transform* passangerDoor =
        nullptr;  ///< door part turned (local rotation) to open and close; default none
};

}  // namespace citydrive
