#include "web/browser_session.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/browser_display_choice.h"
#include "app/canvas_mapping.h"
#include "app/game_runner.h"
#include "app/play_window.h"
#include "app/session_snapshot.h"
#include "app/touch_controls.h"
#include "app/ui_elements.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "web/browser_link_opener.h"

namespace citydrive {

namespace {

struct Running {
    std::unique_ptr<PlaySession> session;
    GameRunner* runner = nullptr;
    int windowWidth = 0, windowHeight = 0;  ///< the window size last set for the page
};

Running& Current() {
    static Running running;
    return running;
}

BrowserDevice ReadDevice() {
    BrowserDevice device;
    device.cssWidth = EM_ASM_DOUBLE({ return Module.canvas.clientWidth || window.innerWidth; });
    device.cssHeight = EM_ASM_DOUBLE({ return Module.canvas.clientHeight || window.innerHeight; });
    device.devicePixelRatio = emscripten_get_device_pixel_ratio();
    device.touchScreen = EM_ASM_INT({ return Module.citydriveTouchScreen ? 1 : 0; }) != 0;
    return device;
}

// Keeps the canvas at the page's size and the chosen density. SDL multiplies the window's size by the
// device's pixel ratio for the canvas; the window is sized so that the product is the density chosen.
void FollowPageSize() {
    Running& running = Current();
    const BrowserDevice device = ReadDevice();
    if (device.cssWidth < 1 || device.cssHeight < 1) return;
    const BrowserDisplayChoice choice = BrowserDisplayChoice::For(device);
    const double toWindow = choice.pixelRatio / std::max(device.devicePixelRatio, 0.01);
    const int width = std::max(1, static_cast<int>(std::lround(device.cssWidth * toWindow)));
    const int height = std::max(1, static_cast<int>(std::lround(device.cssHeight * toWindow)));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    int shownWidth = 0, shownHeight = 0;
    SDL_GetWindowSize(window, &shownWidth, &shownHeight);
    if (width == running.windowWidth && height == running.windowHeight && shownWidth == width &&
        shownHeight == height)
        return;
    SDL_SetWindowSize(window, width, height);
    running.windowWidth = width;
    running.windowHeight = height;
}

void Tick() {
    Running& running = Current();
    if (!running.session) return;
    FollowPageSize();
    EM_ASM({
        if (Module.citydriveBeforeStep) Module.citydriveBeforeStep();
    });
    bool more = false;
    try {
        more = running.session->Step();
    } catch (const std::exception& e) {
        // On the desktop an exception out of a frame ends the program with its message; here the page says
        // it.
        std::fprintf(stderr, "citydrive: the game stopped: %s\n", e.what());
        EM_ASM(
            {
                if (Module.citydriveFailed) Module.citydriveFailed(UTF8ToString($0));
            },
            e.what());
    }
    EM_ASM({
        if (Module.citydriveAfterStep) Module.citydriveAfterStep();
    });
    if (more) return;
    emscripten_cancel_main_loop();
    running.session->Finish();
    running.session.reset();
    running.runner = nullptr;
    EM_ASM({
        if (Module.citydriveEnded) Module.citydriveEnded();
    });
}

}  // namespace

int BrowserSession::Drive(std::unique_ptr<PlaySession> session, GameRunner& runner) {
    Running& running = Current();
    running.session = std::move(session);
    running.runner = &runner;
    // Links open in a new tab; the desktop's opener starts a program, which a page cannot.
    runner.engine().services().SetLinks(std::make_shared<BrowserLinkOpener>());
    if (ReadDevice().touchScreen) runner.touch().visible = true;  // a touch screen shows its controls at once
    FollowPageSize();
    EM_ASM({
        if (Module.citydriveStarted) Module.citydriveStarted();
    });
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}

GameRunner* BrowserSession::Runner() {
    return Current().runner;
}

}  // namespace citydrive

namespace {

// A canvas rectangle (origin bottom-left) as the page's CSS pixels [left, top, width, height] from the canvas
// element's corner: where a finger or the mouse must go to touch it.
nlohmann::json PageRect(const citydrive::RectTransform::Rect& area) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    int width = 0, height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
    if (width < 1 || height < 1) return nullptr;
    const double cssWidth = EM_ASM_DOUBLE({ return Module.canvas.clientWidth; });
    const double cssHeight = EM_ASM_DOUBLE({ return Module.canvas.clientHeight; });
    const citydrive::CanvasMapping mapping(width, height);
    const citydrive::Vec2 a = mapping.ToWindow({area.x, area.y});
    const citydrive::Vec2 b = mapping.ToWindow({area.x + area.width, area.y + area.height});
    const double sx = cssWidth / width, sy = cssHeight / height;
    return {std::min(a.x, b.x) * sx, std::min(a.y, b.y) * sy, std::abs(b.x - a.x) * sx,
            std::abs(b.y - a.y) * sy};
}

}  // namespace

// The page's hooks (index.html's script calls them through ccall).
extern "C" {

/// The `play --dump` snapshot of this moment as JSON text; "null" when no run is playing. The text stays
/// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* citydrive_snapshot() {
    static std::string text;
    citydrive::GameRunner* runner = citydrive::BrowserSession::Runner();
    text = runner ? citydrive::TakeSessionSnapshot(runner->engine())
                        .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                  : "null";
    return text.c_str();
}


/// Where things are on the page, as JSON: {"ui": [left, top, width, height] of the UI object with that id
/// (null when it has none or is not shown), "pads": {"SteerLeft": [...], ...} the touch controls}. For the
/// browser tests, which tap what a player would.
EMSCRIPTEN_KEEPALIVE const char* citydrive_page_rects(const char* uiId) {
    static std::string text;
    nlohmann::json out = {{"ui", nullptr}, {"pads", nlohmann::json::object()}};
    citydrive::GameRunner* runner = citydrive::BrowserSession::Runner();
    if (runner) {
        if (citydrive::GameObject* object = runner->engine().activeScene().FindById(uiId ? uiId : ""))
            if (object->activeInHierarchy())
                if (citydrive::RectTransform* rect = citydrive::LiveRectTransformOf(*object))
                    out["ui"] = PageRect(rect->CanvasRect());
        constexpr const char* kPadNames[] = {"SteerLeft", "SteerRight", "Gas", "Brake", "Door"};
        for (const citydrive::TouchControls::Layout& layout : citydrive::TouchControls::kLayout)
            out["pads"][kPadNames[static_cast<size_t>(layout.pad)]] = PageRect(layout.area);
    }
    text = out.dump();
    return text.c_str();
}

/// The page lost or got back the player's attention (a hidden tab, another window in front): the game
/// pauses and resumes as it does for the desktop window's focus.
EMSCRIPTEN_KEEPALIVE void citydrive_set_focused(int focused) {
    if (citydrive::GameRunner* runner = citydrive::BrowserSession::Runner()) runner->SetFocused(focused != 0);
}

/// The browser's back gesture: the game's back key, pressed and let go.
EMSCRIPTEN_KEEPALIVE void citydrive_back() {
    if (citydrive::GameRunner* runner = citydrive::BrowserSession::Runner()) {
        runner->SetDeviceKey(citydrive::Key::Escape, true);
        runner->SetDeviceKey(citydrive::Key::Escape, false);
    }
}

/// Throws and catches a C++ exception: the page's check that the build's exceptions work (the store's and
/// the readers' error paths rely on them). 1 when it was caught with its message.
EMSCRIPTEN_KEEPALIVE int citydrive_exception_check() {
    try {
        throw std::runtime_error("caught");
    } catch (const std::exception& e) {
        return std::string(e.what()) == "caught" ? 1 : 0;
    }
    return 0;
}
}
