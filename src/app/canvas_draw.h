#pragma once
#include <SDL.h>

#include <vector>

#include "app/canvas_recording.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

/// Filled shapes on a render target the size of the reference canvas, in canvas coordinates (origin
/// bottom-left, y up); the y flip to the target's rows happens here and nowhere else. Given a recording, the
/// calls go there (with the area they cover) to be painted later; otherwise they are painted at once.
class CanvasDraw {
  public:
    explicit CanvasDraw(SDL_Renderer* renderer, CanvasRecording* recording = nullptr)
        : renderer_(renderer), recording_(recording) {}

    SDL_Renderer* renderer() const { return renderer_; }

    void Clear(Color color);
    void FillRect(const RectTransform::Rect& rect, Color color);
    void OutlineRect(const RectTransform::Rect& rect, Color color, float thickness = 2.0f);
    /// A convex polygon given by its corners in order.
    void FillPolygon(const std::vector<Vec2>& corners, Color color);
    void FillPolygon(const Vec2* corners, size_t count, Color color);
    void FillCircle(Vec2 center, float radius, Color color);
    void Line(Vec2 from, Vec2 to, Color color, float thickness = 2.0f);
    /// `texture` (the part `source` of it, all of it when null) tinted by `tint`, stretched over `rect`.
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const RectTransform::Rect& rect,
              SDL_Color tint = {255, 255, 255, 255});
    /// The same over `target`, a rectangle in the target's rows.
    void CopyToTarget(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& target, SDL_Color tint);
    /// Limits drawing to `rect` until ClearClip.
    void Clip(const RectTransform::Rect& rect);
    void ClearClip();

    /// The target row rectangle of a canvas rectangle.
    static SDL_FRect ToTarget(const RectTransform::Rect& rect);
    static SDL_Color ToSdl(Color color);

  private:
    /// Notes `rect` (target rows) in the recording's painted area, as far as it lies inside the clip.
    void NotePainted(const SDL_FRect& rect);

    SDL_Renderer* renderer_;
    CanvasRecording* recording_;
    bool clipped_ = false;
    SDL_FRect clip_{0, 0, 0, 0};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Vec2> circle_;
};

}  // namespace citydrive
