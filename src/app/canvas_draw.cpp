/*
 * Turns canvas shapes into SDL draw calls or, when a recording is set, into entries of that
 * recording. Outlines, circles and lines are built from FillRect and FillPolygon, so those two and
 * CopyToTarget hold the choice between painting and recording. In recording mode each of the three
 * also reports its area through NotePainted, which cuts it to the clip kept here. Clip and
 * ClearClip must therefore go through this class, or the noted area would no longer match.
 */
#include "app/canvas_draw.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

/// Opaque colours replace what is below them, as blending them would, but the software renderer fills
/// them directly instead of through a blended copy.
SDL_BlendMode BlendFor(SDL_Color c) {
    return c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

SDL_FPoint Target(Vec2 canvas) {
    return {canvas.x, RectTransform::kCanvasHeight - canvas.y};
}

}  // namespace

SDL_Color CanvasDraw::ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A canvas rectangle starts at its bottom edge and a target one at its top, so the height is
// subtracted too: with a canvas 720 high, y 100 and height 50 give row 570.
SDL_FRect CanvasDraw::ToTarget(const RectTransform::Rect& r) {
    return {r.x, RectTransform::kCanvasHeight - r.y - r.height, r.width, r.height};
}

void CanvasDraw::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    if (recording_) {
        recording_->Clear(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void CanvasDraw::FillRect(const RectTransform::Rect& rect, Color color) {
    // Leaving before the recording branch keeps invisible rectangles out of the painted area as
    // well.
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    const SDL_FRect r = ToTarget(rect);
    if (recording_) {
        recording_->FillRect(r, c, BlendFor(c));
        NotePainted(r);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(c));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

// The side strips stop short of the top and bottom ones, so a translucent colour is not blended
// twice at the corners. For a rectangle lower than 2 * t their height turns negative and FillRect
// drops them.
void CanvasDraw::OutlineRect(const RectTransform::Rect& rect, Color color, float t) {
    FillRect({rect.x, rect.y, rect.width, t}, color);
    FillRect({rect.x, rect.y + rect.height - t, rect.width, t}, color);
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
    FillRect({rect.x + rect.width - t, rect.y + t, t, rect.height - 2 * t}, color);
}

void CanvasDraw::FillPolygon(const std::vector<Vec2>& corners, Color color) {
    FillPolygon(corners.data(), corners.size(), color);
}

void CanvasDraw::FillPolygon(const Vec2* corners, size_t count, Color color) {
    if (count < 3 || color.a <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    // The buffers are members so that their memory is reused from one call to the next.
    vertices_.clear();
    indices_.clear();
    SDL_FPoint low = Target(corners[0]), high = low;
    for (size_t i = 0; i < count; ++i) {
        const SDL_FPoint at = Target(corners[i]);
        vertices_.push_back({at, c, {0, 0}});
        low = {std::min(low.x, at.x), std::min(low.y, at.y)};
        high = {std::max(high.x, at.x), std::max(high.y, at.y)};
    }
    if (recording_) {
        recording_->FillPolygon(vertices_.data(), vertices_.size(), BlendFor(c));
        // The noted area is the polygon's bounding box, which may be larger than the shape.
        NotePainted({low.x, low.y, high.x - low.x, high.y - low.y});
        return;
    }
    // A fan of triangles round corner 0, which is why the polygon has to be convex: five corners
    // give (0,1,2), (0,2,3) and (0,3,4).
    for (int i = 1; i + 1 < static_cast<int>(count); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_SetRenderDrawBlendMode(renderer_, BlendFor(c));
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void CanvasDraw::FillCircle(Vec2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    // Larger circles get more corners, within limits: radius 10 gives 12, radius 40 gives 32 and
    // radius 100 gives 48.
    const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 48);
    circle_.clear();
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        circle_.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    FillPolygon(circle_.data(), circle_.size(), color);
}

void CanvasDraw::Line(Vec2 from, Vec2 to, Color color, float thickness) {
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Zero length has no direction, and the division below would fail.
    if (length <= 0.0f) return;
    // The normal scaled to half the thickness: from (0,0) to (10,0) at thickness 2 it is (0,1), so
    // the corners run along y = 1 and back along y = -1.
    const Vec2 n = Vec2{-d.y, d.x} * (thickness * 0.5f / length);
    const Vec2 corners[] = {from + n, to + n, to - n, from - n};
    FillPolygon(corners, 4, color);
}

void CanvasDraw::Copy(SDL_Texture* texture, const SDL_Rect* source, const RectTransform::Rect& rect,
                      SDL_Color tint) {
    CopyToTarget(texture, source, ToTarget(rect), tint);
}

void CanvasDraw::CopyToTarget(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target,
                              SDL_Color tint) {
    if (recording_) {
        recording_->Copy(texture, source, target, tint);
        NotePainted(target);
        return;
    }
    // SDL keeps these values on the texture, so they are set for each copy; otherwise the tint of
    // the previous one would carry over.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyF(renderer_, texture, source, &target);
}

void CanvasDraw::NotePainted(const SDL_FRect& rect) {
    if (!recording_) return;
    if (!clipped_) {
        recording_->painted().Add(rect);
        return;
    }
    const float left = std::max(rect.x, clip_.x), top = std::max(rect.y, clip_.y);
    const float right = std::min(rect.x + rect.w, clip_.x + clip_.w);
    const float bottom = std::min(rect.y + rect.h, clip_.y + clip_.h);
    // Rectangles wholly outside the clip add nothing. With a clip from 100 to 150, one from 120 to
    // 220 is noted as 120 to 150.
    if (right >= left && bottom >= top) recording_->painted().Add({left, top, right - left, bottom - top});
}

void CanvasDraw::Clip(const RectTransform::Rect& rect) {
    const SDL_FRect f = ToTarget(rect);
    const SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                     static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
    if (recording_) {
        recording_->Clip(r);
    } else {
        SDL_RenderSetClipRect(renderer_, &r);
    }
    clipped_ = true;
    // Keeps the whole-pixel rectangle handed on above, so noted areas are cut by the same bounds.
    // A new clip replaces the old one; there is no stack to return to.
    clip_ = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
             static_cast<float>(r.h)};
}

void CanvasDraw::ClearClip() {
    clipped_ = false;
    if (recording_) {
        recording_->ClearClip();
    } else {
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

}  // namespace citydrive
