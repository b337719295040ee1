#pragma once
#include <SDL.h>

#include <vector>

#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

/// Filled shapes on a render target the size of the reference canvas, in canvas coordinates (origin
/// bottom-left, y up); the y flip to the target's rows happens here and nowhere else.
class CanvasDraw {
  public:
    explicit CanvasDraw(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* renderer() const { return renderer_; }

    void Clear(Color color);
    void FillRect(const RectTransform::Rect& rect, Color color);
    void OutlineRect(const RectTransform::Rect& rect, Color color, float thickness = 2.0f);
    /// A convex polygon given by its corners in order.
    void FillPolygon(const std::vector<Vec2>& corners, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void Line(Vec2 from, Vec2 to, Color color, float thickness = 2.0f);
    /// Limits drawing to `rect` until ClearClip.
    void Clip(const RectTransform::Rect& rect);
    void ClearClip();

    /// The target row rectangle of a canvas rectangle.
    static SDL_FRect ToTarget(const RectTransform::Rect& rect);
    static SDL_Color ToSdl(Color color);

  private:
    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace citydrive
