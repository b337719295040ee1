#pragma once
#include <string>

namespace citydrive {

/// An OpenGL ES 3.0 context with no window and no display server: EGL on Mesa's surfaceless platform (its
/// software rasteriser when there is no GPU), or EGL's default display as a second try. Drawing goes to
/// framebuffer objects. Used by `citydrive screenshot`, the render tests and the benchmark.
class OffscreenGlContext {
  public:
    OffscreenGlContext();
    ~OffscreenGlContext();
    OffscreenGlContext(const OffscreenGlContext&) = delete;
    OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

    /// True when the context is made and current on this thread.
    bool ready() const { return context_ != nullptr; }
    /// Why it could not be made.
    const std::string& error() const { return error_; }

  private:
    bool TryDisplay(void* display, std::string& why);

    void* display_ = nullptr;
    void* context_ = nullptr;
    std::string error_;
};

}  // namespace citydrive
