/*
 * Creates a canvas-sized surface and a software renderer drawing into it; if either step fails,
 * renderer_ stays null and error_ keeps SDL's message.
 */
#include "app/offscreen_canvas.h"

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
    // The renderer draws into the surface, so it goes first.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

}  // namespace citydrive
