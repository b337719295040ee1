/*
 * Gets a context current without a drawing surface, trying Mesa's surfaceless display first and
 * the default display second. TryDisplay undoes its own steps when one fails and sets the members
 * only after the last has succeeded, so a set context_ means there is something to release. When
 * both displays fail, error_ joins the two reasons.
 */
#include "app/render3d/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

namespace citydrive {

namespace {

std::string EglError(const char* step) {
    return fmt::format("{} failed (EGL error 0x{:x})", step, eglGetError());
}

// Spaces round both the list and the name make this match whole names only: "EGL_a" is not found
// in a list that holds just "EGL_ab".
bool HasExtension(const char* list, const std::string& name) {
    if (!list) return false;
    const std::string all = std::string(" ") + list + " ";
    return all.find(" " + name + " ") != std::string::npos;
}

}  // namespace

OffscreenGlContext::OffscreenGlContext() {
    std::string surfaceless;
    // Without a display EGL reports its client extensions, or null where it cannot, which
    // HasExtension takes as not found.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display =
                getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, nullptr, nullptr);  // the default device
            if (TryDisplay(display, surfaceless)) return;
        }
    } else {
        surfaceless = "EGL has no surfaceless platform";
    }
    std::string fallback;
    if (TryDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), fallback)) return;
    error_ = surfaceless + "; " + fallback;
}

bool OffscreenGlContext::TryDisplay(void* display, std::string& why) {
    if (display == EGL_NO_DISPLAY) {
        why = "no EGL display";
        return false;
    }
    // Once eglInitialize has succeeded, each later failure must terminate the display before
    // returning, and the reason is fetched first because further EGL calls replace the error code.
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        why = EglError("eglInitialize");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = EglError("eglBindAPI");
        eglTerminate(display);
        return false;
    }
    // No surface is drawn to, so any configuration (or none, where EGL_KHR_no_config_context holds) does.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttributes, &config, 1, &count);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // With no matching configuration count stays 0 and a null one is passed, which drivers with
    // the no-config extension accept.
    EGLContext context =
        eglCreateContext(display, count > 0 ? config : nullptr, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        why = EglError("eglCreateContext (OpenGL ES 3.0)");
        eglTerminate(display);
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        why = EglError("eglMakeCurrent without a surface");
        eglDestroyContext(display, context);
        eglTerminate(display);
        return false;
    }
    display_ = display;
    context_ = context;
    return true;
}

OffscreenGlContext::~OffscreenGlContext() {
    if (!context_) return;
    // A context that is still current is only marked for deletion, so it is released from the
    // thread before it is destroyed.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

}  // namespace citydrive
