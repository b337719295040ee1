#pragma once
#include <SDL.h>

#include <string>

#include "app/render3d/gl.h"

namespace citydrive {

/// A framebuffer (colour and depth) in GPU memory that frames are drawn or resolved into and read back from.
class OffscreenTarget {
  public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    GLuint framebuffer() const { return fbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The picture as an RGBA surface, top row first (caller frees it); null on failure.
    SDL_Surface* Read() const;

  private:
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int width_, height_;
};

}  // namespace citydrive
