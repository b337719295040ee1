#pragma once
// A scripted walk for presentation shots: the object walks along its own left until its world x reaches
// `maxX`, turns around, walks back until x is 0, makes a quarter turn and stands still.
#include <cstdint>

#include "engine/component.h"

namespace citydrive {

class Presentation : public Component {
  public:
    bool left = true;      ///< still walking outwards; default true
    bool rotated = false;  ///< has turned around at the far end; default false
    bool move = false;     ///< has made the final quarter turn; default false
    float speed = 0.35f;   ///< walking speed, units per second; default 0.35
    int32_t maxX = 16;     ///< the far end on the world x axis; default 16

    void Update() override;

  private:
    void WalkLeft();
};

}  // namespace citydrive
