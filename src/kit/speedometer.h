#pragma once
// The driver's speed on the HUD: while the player drives, the text reads the vehicle's speed over ground in
// whole km/h ("48 km/h"); on foot it is left as it was (the scene hides it with the driving controls).
#include <string>

#include "engine/component.h"

namespace citydrive {

class Text;

class Speedometer : public Component {
  public:
    Text* speedText = nullptr;   ///< the reading; scene data
    std::string unit = " km/h";  ///< written after the number; default " km/h"

    void LateUpdate() override;
    /// The reading for a speed in km/h: whole numbers, never negative; "0" for what is not a number.
    static std::string Reading(float kmh, const std::string& unit);
};

}  // namespace citydrive
