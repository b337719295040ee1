/*
 * Owns a fixed-size framebuffer with colour and depth storage and copies its picture into an SDL
 * surface. The GL context has to be current whenever one of these is created, read or destroyed.
 * Construction and reading both change the GL bindings and don't restore them.
 */
#include "app/render3d/offscreen_target.h"

#include <cstring>

namespace citydrive {

OffscreenTarget::OffscreenTarget(int width, int height) : width_(width), height_(height) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    // Attaching works on the bound framebuffer, so this has to come before both attachments.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    // A depth buffer lets a picture with one sample be drawn straight into this target.
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

OffscreenTarget::~OffscreenTarget() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

SDL_Surface* OffscreenTarget::Read() const {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    std::string rows(static_cast<size_t>(width_) * height_ * 4, '\0');
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Packs the rows without padding, so row y starts at y * rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows start at the bottom.
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    // Rows are copied one at a time because the surface's pitch may be larger than this. With a
    // height of 3, surface row 0 takes GL row 2.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * surface->pitch,
                    rows.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes, rowBytes);
    // The picture is opaque whatever alpha the blending left.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            pixels[static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x) * 4 + 3] = 255;
    return surface;
}

}  // namespace citydrive
