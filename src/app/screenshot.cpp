#include "app/screenshot.h"

#include <SDL_image.h>

#include <ostream>

#include "app/frame_painter.h"
#include "app/game_runner.h"
#include "app/offscreen_canvas.h"
#include "app/output_file.h"
#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/png_file.h"

namespace citydrive {

int TakeScreenshot(RunOptions options, const std::string& outPath, int frames, std::ostream& out,
                   std::ostream& err) {
    options.headless = true;
    options.scriptPath.clear();
    options.seconds = frames / static_cast<double>(RunOptions::kFramesPerSecond) + 1.0;
    GameRunner runner(options, err);
    std::string error;
    if (!runner.Start(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Checked once the store is open, so a name that is one of its files is known for what it is.
    const OutputFile output(outPath, runner.services().prefsPath);
    if (!output.Check(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    for (int i = 0; i < frames && !runner.finished(); ++i) runner.RunFrame();

    OffscreenCanvas canvas;
    if (!canvas.ready()) {
        err << "citydrive: cannot make a picture in memory: " << canvas.error() << "\n";
        return 1;
    }
    {
        FramePainter painter(canvas.renderer());
        painter.Paint(runner.engine(),
                      OverlayState::Read(*runner.services().ads, *runner.services().ratePopup),
                      FindPlayerObject(runner.engine()));
        SDL_RenderPresent(canvas.renderer());
    }
    const std::optional<std::string> png = EncodePng(canvas.surface(), error);
    if (!png || !output.Write(*png, error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    out << "wrote " << outPath << " (1280x720, after " << runner.framesRun() << " frames of "
        << runner.engine().activeScene().name() << ")\n";
    return runner.Finish();
}

}  // namespace citydrive
