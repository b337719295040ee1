#pragma once
// The arrow floating over the stadium: it bobs between local heights 1.08 and 1.32 at local depth -48.
// Its local x shrinks to 0.12 of itself every frame, so it settles on its parent's axis.
#include "engine/component.h"

namespace citydrive {

class StaduimFloatingArrow : public Component {
  public:
    float speed = 1.0f;  ///< bobbing rate, radians of the sine per second of game time; default 1

    void Update() override;
};

}  // namespace citydrive
