#pragma once
#include <optional>

#include "engine/math.h"

namespace citydrive {

/// How the reference canvas (1280x720, origin bottom-left, y up) sits in a window of any size: scaled by
/// one factor to fit and centred, with bars on the two sides that are too long (letterbox or pillarbox).
/// Window positions have their origin at the top-left, y down, as the window system reports them.
class CanvasMapping {
  public:
    /// A mapping for a window of `width` x `height` pixels (sizes below 1 count as 1).
    CanvasMapping(int width, int height);

    /// The canvas point under a window position, or nothing on the bars.
    std::optional<Vec2> ToCanvas(Vec2 window) const;
    /// The window position of a canvas point.
    Vec2 ToWindow(Vec2 canvas) const;

    /// The window's own size, pixels.
    float windowWidth() const { return windowWidth_; }
    float windowHeight() const { return windowHeight_; }
    /// Window pixels per canvas unit.
    float scale() const { return scale_; }
    /// Where the canvas lies in the window: left and top edge, width and height, in window pixels.
    float left() const { return left_; }
    float top() const { return top_; }
    float width() const { return width_; }
    float height() const { return height_; }

  private:
    float windowWidth_ = 1.0f;
    float windowHeight_ = 1.0f;
    float scale_ = 1.0f;
    float left_ = 0.0f;
    float top_ = 0.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

}  // namespace citydrive
