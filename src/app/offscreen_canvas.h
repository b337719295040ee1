#pragma once
#include <SDL.h>

#include <string>

namespace citydrive {

/// A canvas-sized picture in memory with a software renderer on it: frames are painted without a window or a
/// display (screenshots, tests), whatever video driver SDL would pick.
class OffscreenCanvas {
  public:
    OffscreenCanvas();
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    /// Why it is not ready.
    const std::string& error() const { return error_; }
    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface& surface() const { return *surface_; }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string error_;
};

}  // namespace citydrive
