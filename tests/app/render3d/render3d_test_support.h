#pragma once
// Drawing small scenes in 3D in tests: an offscreen OpenGL ES context (Mesa's software rasteriser needs no
// display), a target, and pixel probes. A machine without such a context fails these tests loudly: the 3D
// view is part of the game, so it is never skipped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/render3d/offscreen_gl_context.h"
#include "app/render3d/offscreen_target.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/scene.h"

namespace citydrive::testing {

/// A grey road 200 m square under a camera 40 m up: a plain world for the 2D layer to lie over.
inline void AddRoadUnderCamera(Scene& scene) {
    scene.CreateObject("Camera").AddComponent<Camera>().viewHeight = 40;
    Renderer& road = scene.CreateObject("Road").AddComponent<Renderer>();
    road.size = {200, 200};
    road.color = {0.3f, 0.3f, 0.32f, 1};
    road.layer = 1;
}

struct Rgb8 {
    int r = 0, g = 0, b = 0;
};

class Picture {
  public:
    explicit Picture(SDL_Surface* surface) : surface_(surface) {}
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    /// The pixel at column x, row y counted from the top.
    Rgb8 At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    static float Brightness(Rgb8 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }
    /// Pixels that differ from `other` by more than `tolerance` in any channel.
    int Differences(const Picture& other, int tolerance = 12) const {
        int n = 0;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                const Rgb8 a = At(x, y), b = other.At(x, y);
                n += std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance ||
                     std::abs(a.b - b.b) > tolerance;
            }
        return n;
    }

  private:
    SDL_Surface* surface_;
};

/// The context every 3D test draws on; made once per test.
class Render3dTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = std::make_unique<OffscreenGlContext>();
        ASSERT_TRUE(context_->ready())
            << "no OpenGL ES 3.0 context for the 3D render tests: " << context_->error()
            << " (install Mesa: scripts/install-deps)";
    }
    std::unique_ptr<OffscreenGlContext> context_;
};

}  // namespace citydrive::testing
