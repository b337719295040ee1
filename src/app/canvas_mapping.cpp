/*
 * Works out once how the canvas fits a window, then converts points both ways with the same scale
 * and offsets.
 */
#include "app/canvas_mapping.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace citydrive {

CanvasMapping::CanvasMapping(int width, int height) {
    // At least one pixel keeps scale_ above zero, since ToCanvas divides by it.
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    windowWidth_ = w;
    windowHeight_ = h;
    // The tighter side decides: a 1600x720 window gives min(1.25, 1) = 1 and bars 160 wide.
    scale_ = std::min(w / RectTransform::kCanvasWidth, h / RectTransform::kCanvasHeight);
    width_ = RectTransform::kCanvasWidth * scale_;
    height_ = RectTransform::kCanvasHeight * scale_;
    left_ = (w - width_) * 0.5f;
    top_ = (h - height_) * 0.5f;
}

std::optional<Vec2> CanvasMapping::ToCanvas(Vec2 window) const {
    const float x = (window.x - left_) / scale_;
    const float yDown = (window.y - top_) / scale_;
    if (x < 0.0f || x > RectTransform::kCanvasWidth || yDown < 0.0f || yDown > RectTransform::kCanvasHeight)
        return std::nullopt;
    return Vec2{x, RectTransform::kCanvasHeight - yDown};
}

Vec2 CanvasMapping::ToWindow(Vec2 canvas) const {
    return {left_ + canvas.x * scale_, top_ + (RectTransform::kCanvasHeight - canvas.y) * scale_};
}

}  // namespace citydrive
