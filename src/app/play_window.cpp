/*
 * Runs the game in an SDL window, with a 3D painter where OpenGL ES works and a flat one
 * otherwise. RunInWindow checks for a display, opens a PlaySession and steps it until it ends,
 * unless an installed driver takes the session over. Each step feeds the waiting events to the
 * GameRunner, runs as many fixed-length game frames as real time calls for, and presents one
 * picture. Input is translated from window to canvas positions first and offered to the on-screen
 * controls, then the overlays, then the game's UI. The session must be destroyed before SDL_Quit,
 * because it owns the window and what was made from it.
 */
#include "app/play_window.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <ostream>

#include "app/audio_output.h"
#include "app/canvas_mapping.h"
#include "app/frame_painter.h"
#include "app/front_end_notes.h"
#include "app/game_runner.h"
#include "app/gamepads.h"
#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/sdl_keys.h"
#include "app/touch_controls.h"
#include "app/ui_elements.h"
#include "app/ui_pointer.h"
#include "platform/application.h"
#include "platform/preference_store.h"
#include "state/camera_settings.h"
#include "state/display_settings.h"

namespace citydrive {

namespace {

// The most game frames one step may run to catch up with real time, and also the largest backlog
// carried over to the next step.
constexpr int kMaxCatchUpFrames = 5;

/// Presentation rate: the game's target frame rate when it sets one, else 60.
double PresentRate(const Application& app) {
    // A rate of 5 is raised to 10 and one of 500 lowered to 240; 0 or a negative number gives 60.
    // This paces the pictures only, as the game's own frames have a fixed length.
    return app.targetFrameRate >= 1 ? std::clamp(app.targetFrameRate, 10, 240) : 60.0;
}

// Owns the SDL window and one of two sets of drawing objects: gl_ with painter3d_, or renderer_
// with canvas_. Whether painter3d_ is set tells the other methods which view is in use.
class Window {
  public:
    /// Opens the window with an OpenGL ES 3.0 context and the 3D painter; when that cannot be had, says so in
    /// one line on `err` and opens the flat one.
    bool Open(GameRunner& runner, std::ostream& err, std::string& error) {
        // Keeps the reason of the 3D failure apart from error, since that failure is only
        // reported; the caller sees an error only when the flat window fails as well.
        std::string why;
        if (OpenGl(runner, why)) return true;
        err << "citydrive: no OpenGL ES 3.0 context (" << why << "); drawing the flat view\n";
        return OpenFlat(error);
    }

    bool OpenGl(GameRunner& runner, std::string& why) {
        // EGL on X11 too, the same API the offscreen pictures use.
        SDL_SetHint("SDL_VIDEO_X11_FORCE_EGL", "1");
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // With one sample the world is drawn straight into the window; with more, into its own target.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // With ALLOW_HIGHDPI the drawable can have more pixels than the window has units. Present
        // therefore asks for the drawable size, while mouse positions are mapped with the window
        // size.
        window_ = SDL_CreateWindow("City Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) gl_ = SDL_GL_CreateContext(window_);
        if (gl_) {
            SDL_GL_SetSwapInterval(0);  // the frame loop paces itself
            painter3d_ = std::make_unique<GlFramePainter>();
            if (painter3d_->Init(why)) return true;
            painter3d_.reset();
        } else {
            // Covers a failed window as well as a failed context, and is read before the cleanup
            // below can change SDL's last error. When it is Init that fails, Init has been given
            // why to fill.
            why = SDL_GetError();
        }
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (window_) SDL_DestroyWindow(window_);
        // Cleared so that OpenFlat starts from nothing and the destructor does not free the same
        // objects twice.
        gl_ = nullptr;
        window_ = nullptr;
        return false;
    }

    // May fail halfway and leave some members set; the destructor frees whatever was created by
    // then.
    bool OpenFlat(std::string& error) {
        window_ = SDL_CreateWindow("City Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = SDL_GetError();
            return false;
        }
        // Both attempts ask for render targets because the flat view is painted into canvas_
        // first. The software renderer is the fallback when no accelerated one is available.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) {
            error = SDL_GetError();
            return false;
        }
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                    static_cast<int>(RectTransform::kCanvasWidth),
                                    static_cast<int>(RectTransform::kCanvasHeight));
        if (!canvas_) {
            error = SDL_GetError();
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        return true;
    }
    ~Window() {
        // The painter goes while its context still exists, then the context; likewise the texture
        // before its renderer, and the window after everything made from it.
        painter3d_.reset();
        if (gl_) SDL_GL_DeleteContext(gl_);
        if (canvas_) SDL_DestroyTexture(canvas_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    // Null in the 3D view.
    SDL_Renderer* renderer() const { return renderer_; }
    bool in3d() const { return painter3d_ != nullptr; }

    /// C switches the 3D view between top-down and chase; the choice is kept in the preference store.
    /// The full-screen map on or off (key M), the corner map north up or turning (key N).
    void ToggleFullMap() { fullMap_ = !fullMap_; }
    void ToggleNorthUp() { northUp_ = !northUp_; }
    // OverlayState::Read knows nothing of the map switches, which live in this window, so they are
    // added to a copy here.
    OverlayState WithMap(OverlayState overlays) const {
        overlays.fullMap = fullMap_;
        overlays.mapNorthUp = northUp_;
        return overlays;
    }

    void ToggleView(Engine& engine) {
        if (painter3d_) CameraSettings::Toggle(engine);
    }

    /// What the 3D view's UI layer shows as hovered and focused.
    void SetUiHighlights(UiPainter::Highlights highlights) {
        if (painter3d_) painter3d_->SetUiHighlights(highlights);
    }

    void SetTouchControls(const TouchControls* controls) {
        if (painter3d_) painter3d_->SetTouchControls(controls);
    }

    /// Fills the screen or goes back to a window when the game's choice changed.
    void FollowFullScreen(bool on) {
        // Called on every step, so it returns at once unless the wish differs from the last one
        // handled.
        if (on == fullScreen_ || !window_) return;
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            fullScreen_ = on;
        } else {
            FrontEndNotef("Full screen cannot be {}: {}", on ? "entered" : "left", SDL_GetError());
            fullScreen_ = on;  // asked once; not again every frame
        }
    }

    /// Tells the game the size of the display the window is on: the screen it measures its resolution by.
    void ReportDisplay(Application& app) const {
        // Left unfilled when the query fails, so it is read only after SDL reports success.
        SDL_DisplayMode mode;
        const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
        if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0)
            app.SetDisplaySize(mode.w, mode.h);
    }

    /// Mapping of window positions (mouse events) to the canvas.
    CanvasMapping WindowMapping() const {
        // Uses window units, the ones mouse events come in, and not the pixels that Present draws
        // with. Measured anew on each call, so a resize needs no handling of its own.
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }

    // The 3D painter draws straight to the window's drawable. The flat one needs painter, draws at
    // the canvas's fixed size into a texture, and that texture is then scaled to fit the window.
    void Present(FramePainter* painter, Engine& engine, const OverlayState& overlays,
                 const GameObject* player, float dt) {
        if (painter3d_) {
            int w = 0, h = 0;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            // A size of 0 is raised to 1, so the painter is not handed an empty picture.
            painter3d_->Paint(engine, overlays, player, std::max(1, w), std::max(1, h), 0, dt);
            SDL_GL_SwapWindow(window_);
            return;
        }
        if (!painter) return;
        SDL_SetRenderTarget(renderer_, canvas_);
        painter->Paint(engine, overlays, player);
        SDL_SetRenderTarget(renderer_, nullptr);
        // Clears the window itself to black, which stays visible wherever the scaled canvas does
        // not reach.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const CanvasMapping output(w, h);
        const SDL_FRect dst{output.left(), output.top(), output.width(), output.height()};
        SDL_RenderCopyF(renderer_, canvas_, nullptr, &dst);
        SDL_RenderPresent(renderer_);
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* canvas_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    // The last full-screen state asked for, not necessarily the one reached: a failed switch is
    // recorded too.
    bool fullScreen_ = false;
    std::unique_ptr<GlFramePainter> painter3d_;
    bool fullMap_ = false;
    bool northUp_ = false;
};

// Overlays come before the game's UI. A press on an overlay button is queued by its target name;
// one that hits an overlay beside its buttons is swallowed, so nothing underneath gets it.
void PointerPress(GameRunner& runner, Vec2 canvas) {
    const OverlayState overlays = OverlayState::Read(*runner.services().ads, *runner.services().ratePopup);
    bool blocked = false;
    const std::string overlay = overlay_layout::HitTest(overlays, canvas, blocked);
    if (!overlay.empty()) {
        runner.QueueOverlayPress(overlay);
        return;
    }
    if (blocked) return;
    if (PressTarget target = FindPressTarget(runner.UiElementsNow(), canvas)) runner.QueuePress(target);
}

/// Feeds one window event to the run; false when the window was closed. `hovered` follows the mouse.
bool Feed(GameRunner& runner, Window& window, const SDL_Event& e, const GameObject*& hovered) {
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runner.SetFocused(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runner.SetFocused(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Held keys send repeated key-down events; counting only the first makes one press
            // toggle once instead of flickering.
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_c)
                window.ToggleView(runner.engine());
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_m)
                window.ToggleFullMap();
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_n)
                window.ToggleNorthUp();
            // Changes the game's setting only. The window is switched by FollowFullScreen during
            // the step, from the application's fullScreen value.
            if (e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == SDLK_F11)
                DisplaySettings::SetFullScreen(runner.engine(),
                                               !DisplaySettings::FullScreen(runner.engine()));
            // The view and map keys are not consumed above, so they reach the game as well if
            // KeyFromSdl knows them. Releases are passed on too, or a key would stay held.
            if (e.key.repeat == 0)
                if (auto key = KeyFromSdl(e.key.keysym.sym)) runner.SetDeviceKey(*key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Motion that SDL makes from a finger is left out, so a drag on the touch screen
            // neither moves the pointer nor hovers anything.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (auto p = window.WindowMapping().ToCanvas(
                    {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})) {
                runner.SetPointer(*p, (e.motion.state & SDL_BUTTON_LMASK) != 0);
                runner.navigation().PointerUsed();
                hovered = FindPressTarget(runner.UiElementsNow(), *p).object;
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger on the on-screen controls is theirs; anywhere else SDL's own mouse events (made from
            // the touch) tap the UI.
            TouchControls& touch = runner.touch();
            touch.visible = true;
            const CanvasMapping mapping = window.WindowMapping();
            // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5
            // in a window 1280 wide is 640. The result is empty when the position does not map to
            // the canvas.
            const auto p =
                mapping.ToCanvas({e.tfinger.x * mapping.windowWidth(), e.tfinger.y * mapping.windowHeight()});
            const long long id = static_cast<long long>(e.tfinger.fingerId);
            // Lifting a finger needs no position, so a control is let go even when the finger has
            // left the canvas.
            if (e.type == SDL_FINGERUP)
                touch.FingerUp(id);
            else if (e.type == SDL_FINGERDOWN && p)
                touch.FingerDown(id, *p);
            else if (p)
                touch.FingerMoved(id, *p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (e.button.which == SDL_TOUCH_MOUSEID && runner.touch().visible) {
                // The mouse SDL makes of a finger on the controls must not tap what lies under them.
                if (auto p = window.WindowMapping().ToCanvas(
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}))
                    if (runner.touch().HitsControl(*p)) break;
            }
            if (e.button.which != SDL_TOUCH_MOUSEID) {
                // The mouse works the on-screen controls as a finger would (testing on a desktop).
                constexpr long long kMouseFinger = -1;
                // A release belongs to the controls when the press did, wherever the mouse is by
                // now. It ends here, so the UI does not see a release without its press.
                if (e.type == SDL_MOUSEBUTTONUP && runner.touch().Owns(kMouseFinger)) {
                    runner.touch().FingerUp(kMouseFinger);
                    break;
                }
                // Only a press that FingerDown accepts stops here; any other goes on to the
                // overlays and the UI.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    if (auto p = window.WindowMapping().ToCanvas(
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}))
                        if (runner.touch().FingerDown(kMouseFinger, *p)) break;
            }
            if (auto p = window.WindowMapping().ToCanvas(
                    {static_cast<float>(e.button.x), static_cast<float>(e.button.y)})) {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                runner.SetPointer(*p, down);
                runner.navigation().PointerUsed();
                // The press is resolved on the way down; a release only updates the pointer.
                if (down) PointerPress(runner, *p);
            } else if (e.type == SDL_MOUSEBUTTONUP) {
                // A release off the canvas must still lift the button, or the game would see it
                // held. A press out there is ignored.
                runner.SetPointer({0, 0}, false);
            }
            break;
        default:
            break;
    }
    return true;
}

/// The frame loop of an open window, one pass at a time.
class WindowSession final : public PlaySession {
  public:
    WindowSession(GameRunner& runner, std::unique_ptr<Window> window)
        : runner_(runner), window_(std::move(window)) {
        // Only the flat view needs a FramePainter. In the 3D view painter_ stays null, and the
        // window's own painter does the work.
        if (!window_->in3d()) painter_ = std::make_unique<FramePainter>(window_->renderer());
        pads_.Start();
        // Starts the clock here, so that the first step does not take the counter's whole value
        // for elapsed time.
        last_ = SDL_GetPerformanceCounter();
        lastPresent_ = last_;
        window_->ReportDisplay(*runner.services().application);  // before the first frame's Start
    }

    // Returns false when the run is over or the window was closed. A run that finishes during the
    // step still gets its last picture shown first.
    bool Step() override {
        GameRunner& runner = runner_;
        Window& window = *window_;
        if (runner.finished()) return false;
        Engine& engine = runner.engine();
        const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
        const double frameSeconds = GameRunner::kFrameSeconds;
        // Kept above zero so that game time always moves on.
        const double speed = std::max(0.01f, runner.options().speed);
        SDL_Event e;
        bool open = true;
        // Gamepads see each event first, and what they take does not reach Feed. Feed stands
        // before "&& open" so that the remaining events are still handled after a close, while the
        // close itself is not forgotten.
        while (SDL_PollEvent(&e))
            if (!pads_.Feed(e, runner.gamepad())) open = Feed(runner, window, e, hovered_) && open;
        if (!open) return false;

        const Uint64 now = SDL_GetPerformanceCounter();
        stepStart_ = now;
        // Real time becomes game time here: at speed 2, 10 ms that passed add 20 ms to the
        // backlog, which the loop below works off in whole frames.
        behind_ += static_cast<double>(now - last_) / ticksPerSecond * speed;
        last_ = now;
        for (int i = 0; i < kMaxCatchUpFrames && behind_ >= frameSeconds && !runner.finished(); ++i) {
            runner.RunFrame();
            audio_.Update(engine, static_cast<float>(frameSeconds));
            behind_ -= frameSeconds;
        }
        // With 8 frames due, 5 run and the other 3 wait for the next step. With 12 due, 7 would
        // remain, more than the limit, so they are dropped.
        if (behind_ > kMaxCatchUpFrames * frameSeconds) behind_ = 0.0;  // too slow: drop time, never spiral

        // A hovered control that went away since the mouse last moved is no longer drawn as hovered.
        if (hovered_ &&
            !(FindPressTarget(runner.UiElementsNow(), engine.input().pointerPosition()).object == hovered_))
            hovered_ = nullptr;
        // Repeated on each step because the window can be moved to another display.
        window.ReportDisplay(*runner.services().application);
        window.FollowFullScreen(runner.services().application->fullScreen);
        // Both painters are offered the highlights and the touch controls; the one not in use is
        // skipped, here by the null test and in Window by its own.
        const UiPainter::Highlights highlights{hovered_, runner.navigation().focused()};
        if (painter_) painter_->SetUiHighlights(highlights);
        window.SetUiHighlights(highlights);
        if (painter_) painter_->SetTouchControls(&runner.touch());
        window.SetTouchControls(&runner.touch());
        // Measures real time between two pictures, independent of the game's speed and of dropped
        // frames; the 3D painter receives it as dt.
        const Uint64 presentAt = SDL_GetPerformanceCounter();
        const float sincePresent =
            static_cast<float>(static_cast<double>(presentAt - lastPresent_) / ticksPerSecond);
        lastPresent_ = presentAt;
        OverlayState overlays =
            window.WithMap(OverlayState::Read(*runner.services().ads, *runner.services().ratePopup));
        // Read leaves the focus empty, because it is the runner that knows it.
        overlays.focused = runner.overlayFocus();
        window.Present(painter_.get(), engine, overlays, FindPlayerObject(engine), sincePresent);
        return !runner.finished();
    }

    // Meant to be called after Step, as it counts from stepStart_. At 60 pictures a second and 5
    // ms spent, about 11.7 ms remain; a step that took too long gives a negative number.
    double SecondsToNextStep() const override {
        const double rate = PresentRate(*runner_.services().application);
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - stepStart_) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        return 1.0 / rate - spent;
    }

    int Finish() override { return runner_.Finish(); }

  private:
    GameRunner& runner_;
    // Declared before painter_ because members are destroyed in reverse order: the flat painter
    // has to go before the window whose renderer it was given.
    std::unique_ptr<Window> window_;
    std::unique_ptr<FramePainter> painter_;
    AudioOutput audio_;
    Gamepads pads_;
    Uint64 last_ = 0;
    Uint64 lastPresent_ = 0;
    Uint64 stepStart_ = 0;
    double behind_ = GameRunner::kFrameSeconds;  // the first frame runs at once
    // Not owned. Step compares it with what now lies under the pointer before using it, and resets
    // it when the two differ.
    const GameObject* hovered_ = nullptr;
};

// Holds the one driver for the whole program, null until SetSessionDriver is called. It is
// returned by reference so that the setter can write to it.
SessionDriver& InstalledDriver() {
    static SessionDriver driver = nullptr;
    return driver;
}

}  // namespace

// On success the video subsystem is left running for the window to use; on failure why is filled.
// If video is already running, the checks are skipped.
bool WindowCanOpen(std::string& why) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    // A variable that exists but is empty counts as not set.
    const auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    // Answers without starting SDL when the environment names no display at all.
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    // SDL falls back to its invisible offscreen driver when nothing else works; a window nobody can see is
    // no display, unless that driver was asked for (SDL_VIDEODRIVER=offscreen, for tests and captures).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (SDL_GetNumVideoDisplays() < 1 || (invisible && !set("SDL_VIDEODRIVER"))) {
        why = SDL_GetNumVideoDisplays() < 1 ? "no screen" : "no display server answered";
        // Undoes the start made above, so a refusal leaves the video subsystem as it was found.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    return true;
}

void SetSessionDriver(SessionDriver driver) {
    InstalledDriver() = driver;
}

// Returns null with error filled when neither view opens; the half-open window is then freed on
// return. The session keeps a reference to runner, which must outlive it.
std::unique_ptr<PlaySession> PlaySession::Open(GameRunner& runner, std::ostream& err, std::string& error) {
    auto window = std::make_unique<Window>();
    if (!window->Open(runner, err, error)) return nullptr;
    return std::make_unique<WindowSession>(runner, std::move(window));
}

int RunInWindow(GameRunner& runner, std::ostream& err) {
    std::string error;
    if (!WindowCanOpen(error)) {
        err << "citydrive: no display to open a window on (" << error
            << "); try `citydrive demo --headless`\n";
        return 1;
    }
    std::unique_ptr<PlaySession> session = PlaySession::Open(runner, err, error);
    if (!session) {
        err << "citydrive: cannot open a window (" << error << "); try `citydrive demo --headless`\n";
        SDL_Quit();
        return 1;
    }
    // The driver receives the session itself and its result is returned as it is, so the loop,
    // Finish and SDL_Quit below do not run in that case.
    if (SessionDriver driver = InstalledDriver()) return driver(std::move(session), runner);
    while (session->Step()) {
        const double wait = session->SecondsToNextStep();
        // SDL_Delay takes whole milliseconds, so 0.0117 seconds waits 11. Waits of 1 ms or less,
        // and negative ones, are skipped and the next step starts at once.
        if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
    const int code = session->Finish();
    // Frees the window, its context and the audio while SDL is still running; the exit code was
    // fetched before, since it comes from the session.
    session.reset();
    SDL_Quit();
    return code;
}

}  // namespace citydrive
