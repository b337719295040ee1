#include "app/canvas_draw.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_FPoint Target(Vec2 canvas) {
    return {canvas.x, RectTransform::kCanvasHeight - canvas.y};
}

}  // namespace

SDL_Color CanvasDraw::ToSdl(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

SDL_FRect CanvasDraw::ToTarget(const RectTransform::Rect& r) {
    return {r.x, RectTransform::kCanvasHeight - r.y - r.height, r.width, r.height};
}

void CanvasDraw::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
}

void CanvasDraw::FillRect(const RectTransform::Rect& rect, Color color) {
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect r = ToTarget(rect);
    SDL_RenderFillRectF(renderer_, &r);
}

void CanvasDraw::OutlineRect(const RectTransform::Rect& rect, Color color, float t) {
    FillRect({rect.x, rect.y, rect.width, t}, color);
    FillRect({rect.x, rect.y + rect.height - t, rect.width, t}, color);
    FillRect({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
    FillRect({rect.x + rect.width - t, rect.y + t, t, rect.height - 2 * t}, color);
}

void CanvasDraw::FillPolygon(const std::vector<Vec2>& corners, Color color) {
    if (corners.size() < 3 || color.a <= 0.0f) return;
    const SDL_Color c = ToSdl(color);
    vertices_.clear();
    indices_.clear();
    for (Vec2 p : corners) vertices_.push_back({Target(p), c, {0, 0}});
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
}

void CanvasDraw::FillCircle(Vec2 center, float radius, Color color) {
    if (radius <= 0.0f) return;
    const int segments = std::clamp(static_cast<int>(radius * 0.8f), 12, 48);
    std::vector<Vec2> corners;
    corners.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        corners.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    FillPolygon(corners, color);
}

void CanvasDraw::Line(Vec2 from, Vec2 to, Color color, float thickness) {
    const Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f) return;
    const Vec2 n = Vec2{-d.y, d.x} * (thickness * 0.5f / length);
    FillPolygon({from + n, to + n, to - n, from - n}, color);
}

void CanvasDraw::Clip(const RectTransform::Rect& rect) {
    const SDL_FRect f = ToTarget(rect);
    const SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                     static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void CanvasDraw::ClearClip() {
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace citydrive
