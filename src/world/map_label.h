#pragma once
// A name the city map writes at this object's place: a district's, or a main street's. Scene data read only
// by the map; it does nothing in the world.
#include <string>

#include "engine/component.h"

namespace citydrive {

class MapLabel : public Component {
  public:
    std::string text;     ///< the name as the map writes it; scene data, default empty
    bool street = false;  ///< a street's name (smaller, along it), else a district's; default false
    bool alongZ = false;  ///< a street that runs north-south (its name is written down it); default false
};

}  // namespace citydrive
