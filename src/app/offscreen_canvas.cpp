#include "app/offscreen_canvas.h"

#include <cstring>

#include "engine/ui/rect_transform.h"

namespace citydrive {

OffscreenCanvas::OffscreenCanvas() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(RectTransform::kCanvasWidth),
                                              static_cast<int>(RectTransform::kCanvasHeight), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) error_ = SDL_GetError();
}

OffscreenCanvas::~OffscreenCanvas() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t OffscreenCanvas::Pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* row =
        static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    uint32_t value = 0;
    std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

}  // namespace citydrive
