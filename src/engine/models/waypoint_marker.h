#pragma once
#include <string>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A point of interest on the on-screen navigation display (the minimap). The display draws every marker
/// that is enabled and active, at its object's position, as `icon` tinted by `color` (a dot of `color`
/// without an icon). Missions enable the marker of the current goal only.
class WaypointMarker : public Component {
  public:
    SpriteRef icon;                       ///< picture on the display, may be null (a dot)
    Color color{1.0f, 0.8f, 0.0f, 1.0f};  ///< tint, default amber
    float size = 1.0f;                    ///< drawn size relative to the display's standard mark, default 1
    std::string label;                    ///< short text beside the mark, may be empty

    /// Shown on the display now: enabled and its object active.
    bool visibleOnDisplay() const { return isActiveAndEnabled(); }
};

}  // namespace citydrive
