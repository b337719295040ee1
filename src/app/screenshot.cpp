#include "app/screenshot.h"

#include "platform/application.h"

#include <SDL_image.h>

#include <cstdlib>
#include <ostream>

#include "app/frame_painter.h"
#include "app/game_runner.h"
#include "app/offscreen_canvas.h"
#include "app/output_file.h"
#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/png_file.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/render3d/offscreen_gl_context.h"
#include "app/render3d/offscreen_target.h"
#include "app/render3d/sample_count.h"
#include "engine/ui/rect_transform.h"
#include "platform/preference_store.h"

namespace citydrive {

namespace {

/// The front end's overlays as the window would draw them now, with the keyboard's focus on them.
OverlayState OverlaysNow(GameRunner& runner) {
    OverlayState overlays = OverlayState::Read(*runner.services().ads, *runner.services().ratePopup);
    overlays.focused = runner.overlayFocus();
    return overlays;
}

/// The frame in 3D, encoded into `png`; false (with the reason) when no OpenGL ES context or program could
/// be had.
bool PaintIn3d(GameRunner& runner, const ScreenshotOptions& shot, std::optional<std::string>& png,
               std::string& why, std::string& error) {
    OffscreenGlContext context;
    if (!context.ready()) {
        why = context.error();
        return false;
    }
    GlFramePainter painter;
    if (!painter.Init(why)) return false;
    // A picture has no frame time to keep, so it gets the graphics card's samples on any driver (unless the
    // run asks for a count it can have; one that is ignored leaves the picture as it would be without it).
    if (!SampleCount::Override(std::getenv(SampleCount::kOverrideVariable)))
        painter.SetSamples(SampleCount::kOnGraphicsCards);
    painter.SetTouchControls(&runner.touch());
    // The store's choice unless the picture names one (for this picture only: nothing is stored).
    if (!shot.camera.empty()) runner.engine().services().application().cameraView = shot.camera;
    OffscreenTarget target(shot.width, shot.height);
    // The keyboard focus is drawn as the window draws it (a script that uses the keys shows where it is).
    painter.SetUiHighlights({nullptr, runner.navigation().focused()});
    painter.Paint(runner.engine(), OverlaysNow(runner), FindPlayerObject(runner.engine()), shot.width,
                  shot.height, target.framebuffer(), GameRunner::kFrameSeconds);
    SDL_Surface* picture = target.Read();
    if (!picture) {
        error = SDL_GetError();
        return true;
    }
    png = EncodePng(*picture, error);
    SDL_FreeSurface(picture);
    return true;
}

std::optional<std::string> PaintFlat(GameRunner& runner, std::string& error) {
    OffscreenCanvas canvas;
    if (!canvas.ready()) {
        error = "cannot make a picture in memory: " + canvas.error();
        return std::nullopt;
    }
    FramePainter painter(canvas.renderer());
    painter.SetTouchControls(&runner.touch());
    painter.SetUiHighlights({nullptr, runner.navigation().focused()});
    painter.Paint(runner.engine(), OverlaysNow(runner), FindPlayerObject(runner.engine()));
    SDL_RenderPresent(canvas.renderer());
    return EncodePng(canvas.surface(), error);
}

}  // namespace

int TakeScreenshot(RunOptions options, const ScreenshotOptions& shot, std::ostream& out, std::ostream& err) {
    options.headless = true;
    options.scriptPath = shot.scriptPath;
    // The spare second keeps the run longer than the frames asked for: 60 frames give 60 / 60 + 1
    // = 2 seconds. The cast keeps fractions, so 90 frames give 2.5 and not 2.
    if (shot.scriptPath.empty())
        options.seconds = shot.frames / static_cast<double>(RunOptions::kFramesPerSecond) + 1.0;
    GameRunner runner(options, err);
    std::string error;
    if (!runner.Start(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Checked once the store is open, so a name that is one of its files is known for what it is.
    const OutputFile output(shot.outPath, runner.services().prefsPath);
    // A refused output path ends the command here, before any frame is run.
    if (!output.Check(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Without a script the frame count ends the loop, or the runner if it finishes sooner; with
    // one, `frames` is ignored and the runner alone decides.
    if (shot.scriptPath.empty())
        for (int i = 0; i < shot.frames && !runner.finished(); ++i) runner.RunFrame();
    else
        while (!runner.finished()) runner.RunFrame();

    std::optional<std::string> png;
    bool drawn = false;
    // The flat view has the fixed canvas size; `shot.width` and `shot.height` count only once the
    // 3D picture was drawn.
    int width = static_cast<int>(RectTransform::kCanvasWidth),
        height = static_cast<int>(RectTransform::kCanvasHeight);
    if (!shot.flat) {
        std::string why;
        drawn = PaintIn3d(runner, shot, png, why, error);
        if (drawn) {
            width = shot.width;
            height = shot.height;
        } else {
            err << "citydrive: no OpenGL ES 3.0 context (" << why << "); drawing the flat view\n";
        }
    }
    if (!drawn) png = PaintFlat(runner, error);
    // Keeps a reason that a painter has already given and makes sure the message below is never
    // blank.
    if (!png && error.empty()) error = "the picture could not be drawn";
    if (!png || !output.Write(*png, error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    out << "wrote " << shot.outPath << " (" << width << "x" << height << ", after " << runner.framesRun()
        << " frames of " << runner.engine().activeScene().name() << ")\n";
    // The runner's own result becomes the exit code, so it can be nonzero although the picture was
    // written.
    return runner.Finish();
}

}  // namespace citydrive
