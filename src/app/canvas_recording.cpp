/*
 * Keeps a frame's drawing as plain data that can be compared and run later. Each drawing call
 * appends one Command in call order; polygon corners go to one vertex array shared by the
 * commands, which name their part of it by offset and length. Replay turns the list into SDL
 * calls, and SameAs compares two lists. Drawing calls only append, so Reset has to come before
 * each new picture. Textures are held as bare pointers and must still exist when Replay runs.
 */
#include "app/canvas_recording.h"

#include <algorithm>

namespace citydrive {

CanvasRecording::Command CanvasRecording::Coloured(Kind kind, SDL_Color color, const SDL_FRect& rect) {
    Command c;
    c.kind = kind;
    c.r = color.r;
    c.g = color.g;
    c.b = color.b;
    c.a = color.a;
    c.x = rect.x;
    c.y = rect.y;
    c.w = rect.w;
    c.h = rect.h;
    return c;
}

void CanvasRecording::Reset(uint64_t textureStamp) {
    textureStamp_ = textureStamp;
    // Commands and corners go together, because a polygon's `first` is an offset into `vertices_`.
    // `indices_` can stay: Replay rebuilds it for each polygon.
    commands_.clear();
    vertices_.clear();
    painted_.Clear();
}

void CanvasRecording::Clear(SDL_Color color) {
    Command c;
    c.kind = Kind::Clear;
    c.r = color.r;
    c.g = color.g;
    c.b = color.b;
    commands_.push_back(c);
    // SDL clears the whole target even under a clip, so everything is marked. The other calls
    // leave `painted_` alone; their area has to be added through painted().
    painted_.AddEverything();
}

void CanvasRecording::FillRect(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend) {
    Command c = Coloured(Kind::FillRect, color, rect);
    c.blend = blend;
    commands_.push_back(c);
}

void CanvasRecording::FillPolygon(const SDL_Vertex* corners, size_t count, SDL_BlendMode blend) {
    Command c;
    c.kind = Kind::Polygon;
    c.blend = blend;
    // Taken before the insert, so it is the index of this polygon's own first corner: after
    // polygons of 4 and 3 corners the next one starts at 7.
    c.first = static_cast<uint32_t>(vertices_.size());
    c.count = static_cast<uint32_t>(count);
    vertices_.insert(vertices_.end(), corners, corners + count);
    commands_.push_back(c);
}

void CanvasRecording::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& rect,
                           SDL_Color tint) {
    Command c = Coloured(Kind::Copy, tint, rect);
    c.texture = texture;
    if (source) {
        c.source = true;
        c.sx = source->x;
        c.sy = source->y;
        c.sw = source->w;
        c.sh = source->h;
    }
    commands_.push_back(c);
}

void CanvasRecording::Clip(const SDL_Rect& rect) {
    Command c;
    c.kind = Kind::Clip;
    c.sx = rect.x;
    c.sy = rect.y;
    c.sw = rect.w;
    c.sh = rect.h;
    commands_.push_back(c);
}

void CanvasRecording::ClearClip() {
    Command c;
    c.kind = Kind::ClearClip;
    commands_.push_back(c);
}

void CanvasRecording::Replay(SDL_Renderer* renderer) {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Kind::Clear:
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
                SDL_RenderClear(renderer);
                break;
            case Kind::FillRect: {
                SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
                SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                const SDL_FRect rect{c.x, c.y, c.w, c.h};
                SDL_RenderFillRectF(renderer, &rect);
                break;
            }
            case Kind::Polygon: {
                indices_.clear();
                // 5 corners give (0,1,2), (0,2,3), (0,3,4). The indices count from the polygon's
                // own first corner, as the vertex pointer below is already moved by `first`.
                for (int i = 1; i + 1 < static_cast<int>(c.count); ++i) {
                    indices_.push_back(0);
                    indices_.push_back(i);
                    indices_.push_back(i + 1);
                }
                SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(c.blend));
                SDL_RenderGeometry(renderer, nullptr, vertices_.data() + c.first, static_cast<int>(c.count),
                                   indices_.data(), static_cast<int>(indices_.size()));
                break;
            }
            case Kind::Copy: {
                // The tint belongs to the texture, not to the renderer, so each Copy sets it in
                // full; otherwise a texture used twice would keep the earlier tint.
                SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(c.texture, c.a);
                const SDL_Rect source{c.sx, c.sy, c.sw, c.sh};
                const SDL_FRect rect{c.x, c.y, c.w, c.h};
                SDL_RenderCopyF(renderer, c.texture, c.source ? &source : nullptr, &rect);
                break;
            }
            case Kind::Clip: {
                const SDL_Rect rect{c.sx, c.sy, c.sw, c.sh};
                SDL_RenderSetClipRect(renderer, &rect);
                break;
            }
            case Kind::ClearClip:
                SDL_RenderSetClipRect(renderer, nullptr);
                break;
        }
    }
}

bool CanvasRecording::SameAs(const CanvasRecording& other) const {
    const auto sameVertex = [](const SDL_Vertex& a, const SDL_Vertex& b) {
        return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
               a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
               a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
    };
    // Commands compare by every field, so fields a kind does not use must keep their defaults.
    // Corners are compared apart, since a command holds only their offset and count.
    return textureStamp_ == other.textureStamp_ && commands_ == other.commands_ &&
           std::equal(vertices_.begin(), vertices_.end(), other.vertices_.begin(), other.vertices_.end(),
                      sameVertex);
}

}  // namespace citydrive
