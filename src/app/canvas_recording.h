#pragma once
// A frame's 2D drawing kept as a list instead of painted at once: filled rectangles and polygons, pictures
// and clips in the order they were asked for, with the area they cover. Painted later by Replay, exactly as
// the same calls made directly would paint it; and compared with the frame before, so a picture that has not
// changed need not be painted again.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "app/painted_area.h"

namespace citydrive {

class CanvasRecording {
  public:
    /// Forgets every call. `textureStamp` names the contents of the textures the calls will use: it has to
    /// change whenever a texture's pixels change or one is destroyed (a new one may take its address).
    void Reset(uint64_t textureStamp);

    void Clear(SDL_Color color);
    void FillRect(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
    /// A convex polygon, as a fan of triangles from its first corner.
    void FillPolygon(const SDL_Vertex* corners, size_t count, SDL_BlendMode blend);
    /// `texture` (the part `source` of it, all of it when null) tinted by `tint` over `rect`.
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& rect, SDL_Color tint);
    void Clip(const SDL_Rect& rect);
    void ClearClip();

    /// Where the calls paint (target rows, canvas units).
    PaintedArea& painted() { return painted_; }
    const PaintedArea& painted() const { return painted_; }
    bool empty() const { return commands_.empty(); }

    /// Makes every call on `renderer`, in order.
    void Replay(SDL_Renderer* renderer);
    /// The same calls with the same textures as `other`: the same picture.
    bool SameAs(const CanvasRecording& other) const;

  private:
    enum class Kind : uint8_t { Clear, FillRect, Polygon, Copy, Clip, ClearClip };
    struct Command {
        Kind kind = Kind::Clear;
        int blend = 0;
        uint8_t r = 0, g = 0, b = 0, a = 0;
        float x = 0, y = 0, w = 0, h = 0;    ///< rectangle, target rows (canvas units)
        int sx = 0, sy = 0, sw = 0, sh = 0;  ///< clip, or the part of the texture
        bool source = false;
        SDL_Texture* texture = nullptr;
        uint32_t first = 0, count = 0;  ///< polygon corners in `vertices_`
        bool operator==(const Command&) const = default;
    };
    /// A command of `kind` in `color` over `rect`.
    static Command Coloured(Kind kind, SDL_Color color, const SDL_FRect& rect);

    uint64_t textureStamp_ = 0;
    std::vector<Command> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  ///< scratch for Replay
    PaintedArea painted_;
};

}  // namespace citydrive
