// The pause and wasted backdrops of the shipped City cover the whole window, the bars beside the letterboxed
// canvas included, at 4:3 and 19.5:9.
#include <gtest/gtest.h>

#include "app/canvas_mapping.h"
#include "app/overlay_layout.h"
#include "app/render3d/gl_frame_painter.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "render3d_test_support.h"

namespace citydrive::testing {
namespace {

using BackdropBars = Render3dTest;

/// Mean brightness of the picture's pixels outside the canvas (on the bars).
float BarBrightness(const Picture& picture) {
    const CanvasMapping mapping(picture.width(), picture.height());
    double sum = 0;
    int n = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            // Samples are taken at pixel centres; a point that maps onto the canvas is skipped, so
            // only the bars count.
            if (mapping.ToCanvas({x + 0.5f, y + 0.5f})) continue;
            sum += Picture::Brightness(picture.At(x, y));
            ++n;
        }
    // With no pixel off the canvas the result is -1, which fails the caller's check for a bright
    // open view instead of passing as a dark bar.
    return n ? static_cast<float>(sum / n) : -1.0f;
}

TEST_F(BackdropBars, PauseAndWastedCoverTheBarsBesideTheCanvas) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
    engine.StepFrames(20);
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    struct Shape {
        const char* name;
        int width, height;
    };
    // One shape for each place the bars can be: the 16:9 canvas takes 640 x 360 of both, leaving
    // 60 pixels above and below at 640 x 480, and 70 left and right at 780 x 360.
    for (const Shape& shape : {Shape{"4:3", 640, 480}, Shape{"19.5:9", 780, 360}}) {
        SCOPED_TRACE(shape.name);
        OffscreenTarget target(shape.width, shape.height);
        const auto paint = [&] {
            painter.Paint(engine, OverlayState{}, nullptr, shape.width, shape.height, target.framebuffer(),
                          1.0f / 60);
            return BarBrightness(Picture(target.Read()));
        };
        const float open = paint();
        ASSERT_GT(open, 40.0f) << "the world shows on the bars";
        for (const char* backdrop : {"pauseScreen", "wastedPanel"}) {
            GameObject* panel = engine.activeScene().FindById(backdrop);
            ASSERT_NE(panel, nullptr);
            panel->SetActive(true);
            engine.StepFrames(1);
            // The limit is relative to the open view: bars at 100 must fall below 45.
            EXPECT_LT(paint(), open * 0.45f) << backdrop << " leaves the bars bright";
            // Switched off before the next one, so that each backdrop has to darken the bars by
            // itself.
            panel->SetActive(false);
            engine.StepFrames(1);
        }
        // The scene has been stepped since the first measurement, so the brightness need only come
        // back within 15%.
        EXPECT_NEAR(paint(), open, open * 0.15f) << "the bars are clear again";
    }
}

}  // namespace
}  // namespace citydrive::testing
