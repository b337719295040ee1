#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// Lowers the rendering resolution by a factor of the screen size taken at start, goes full screen and
/// reloads the scene. The front end draws the world at that resolution and stretches it over the display.
/// Nothing is kept between runs, and factors never compound within a scene.
class ReduceResolution : public Component {
  public:
    Vec2 size{0.0f, 0.0f};  ///< screen width and height in pixels at start; default 0 x 0

    void Start() override;

    /// Resolution (width × f, height × f), cut to whole pixels, full screen, then the scene loads again.
    void SetResolution(float f);
};

}  // namespace citydrive
