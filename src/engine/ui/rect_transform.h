#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// Layout of a UI element on the reference canvas (1280x720, origin bottom-left). The element's rectangle is
/// its anchors' box in the parent's rectangle, offset by `anchoredPosition` and grown by `sizeDelta`, placed
/// by `pivot`. The front end scales the canvas to the window.
class RectTransform : public Component {
  public:
    static constexpr float kCanvasWidth = 1280.0f;
    static constexpr float kCanvasHeight = 720.0f;

    Vec2 anchorMin{0.5f, 0.5f};         ///< lower-left anchor, parent fraction, default centre
    Vec2 anchorMax{0.5f, 0.5f};         ///< upper-right anchor, parent fraction, default centre
    Vec2 anchoredPosition{0.0f, 0.0f};  ///< pivot offset from the anchors, canvas units
    Vec2 sizeDelta{100.0f, 30.0f};      ///< size beyond the anchors' box, canvas units, default 100x30
    Vec2 pivot{0.5f, 0.5f};             ///< fraction of the rectangle at the anchored position

    /// The rectangle on the canvas: x, y of the lower-left corner, width, height.
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
        Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    };
    Rect CanvasRect() const;
};

}  // namespace citydrive
