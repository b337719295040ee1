#pragma once
#include <string>

#include "engine/component.h"

namespace citydrive {

/// The game's data on a motorbike: its vehicle type key.
class BikeComponents : public Component {
  public:
    std::string carType = "moto";  ///< vehicle type key; default "moto"
};

}  // namespace citydrive
