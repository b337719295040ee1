// The 2D layer over the 3D view keeps what it found between frames: a UI element made or switched on after
// the first frame shows where the UI model puts it, and leaves nothing behind once it goes.
#include "app/render3d/overlay_layer.h"

#include <gtest/gtest.h>

#include "app/canvas_mapping.h"
#include "app/overlay_layout.h"
#include "app/render3d/gl_frame_painter.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "frontend/color_picker.h"
#include "render3d_test_support.h"

namespace citydrive::testing {
namespace {

using OverlayLayerTest = Render3dTest;

/// Pixels of the picture within `tolerance` of `colour` inside the canvas rectangle `area`.
int CountIn(const Picture& picture, const RectTransform::Rect& area, Rgb8 colour, int tolerance = 20) {
    const CanvasMapping mapping(picture.width(), picture.height());
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::optional<Vec2> at = mapping.ToCanvas({x + 0.5f, y + 0.5f});
            if (!at || !area.Contains(*at)) continue;
            const Rgb8 c = picture.At(x, y);
            n += std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                 std::abs(c.b - colour.b) <= tolerance;
        }
    return n;
}

TEST_F(OverlayLayerTest, AnElementMadeAfterTheFirstFrameShowsAndLeavesNothingOnceSwitchedOff) {
    Engine engine;
    Scene& scene = engine.activeScene();
    AddRoadUnderCamera(scene);
    engine.StepFrames(2);
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    constexpr int kWidth = 1600, kHeight = 900;  // the canvas scaled by 1.25
    OffscreenTarget target(kWidth, kHeight);
    const auto paint = [&] {
        painter.Paint(engine, OverlayState{}, nullptr, kWidth, kHeight, target.framebuffer(), 1.0f / 60);
        return std::make_unique<Picture>(target.Read());
    };
    const RectTransform::Rect area{300, 200, 240, 120};
    const Rgb8 magenta{255, 0, 255};
    const int pixels = static_cast<int>(area.width * area.height * 1.25f * 1.25f);
    ASSERT_EQ(CountIn(*paint(), area, magenta), 0);

    GameObject& badge = scene.CreateObject("Badge");
    auto& rect = badge.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {area.x, area.y};
    rect.sizeDelta = {area.width, area.height};
    Image& image = badge.AddComponent<Image>();
    image.color = {1, 0, 1, 1};
    EXPECT_NEAR(CountIn(*paint(), area, magenta), pixels, pixels * 0.03) << "made after the first frame";
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(CountIn(*paint(), area, magenta), pixels, pixels * 0.03) << "the same frame again";
    image.color = {0, 1, 0, 1};
    EXPECT_NEAR(CountIn(*paint(), area, {0, 255, 0}), pixels, pixels * 0.03) << "only its colour changed";
    image.color = {1, 0, 1, 1};
    badge.SetActive(false);
    EXPECT_EQ(CountIn(*paint(), area, magenta), 0) << "switched off";
    badge.SetActive(true);
    EXPECT_NEAR(CountIn(*paint(), area, magenta), pixels, pixels * 0.03) << "switched on again";
    engine.Destroy(badge);
    engine.StepFrames(1);
    EXPECT_EQ(CountIn(*paint(), area, magenta), 0) << "destroyed";
}

#ifdef CITYDRIVE_DEVELOPER_TOOLS
// The picker's picture is a texture filled from its pixels: filled anew, it shows though every call that
// draws it stays the same.
TEST_F(OverlayLayerTest, AColourPickersPictureFilledAnewShowsThoughNothingElseChanged) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadSceneFile(CITYDRIVE_TEST_DATA "/app/color_picker.json"));
    engine.StepFrames(2);
    ColorPicker* picker = engine.activeScene().FindById("picker")->GetComponent<ColorPicker>();
    picker->showPicker = true;
    engine.StepFrames(1);
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    OffscreenTarget target(1280, 720);
    const auto probe = [&] {
        painter.Paint(engine, OverlayState{}, nullptr, 1280, 720, target.framebuffer(), 1.0f / 60);
        const Picture picture(target.Read());
        return picture.At(1280 - 160 + 40, 719 - 20);  // column 40, row 20 of the picker's picture
    };
    const Rgb8 before = probe();
    for (Color& pixel : picker->picker.pixels) pixel = {1, 0, 1, 1};
    const Rgb8 after = probe();
    EXPECT_FALSE(before.r == 255 && before.g == 0 && before.b == 255);
    EXPECT_EQ(after.r, 255);
    EXPECT_EQ(after.g, 0);
    EXPECT_EQ(after.b, 255);
}
#endif

}  // namespace
}  // namespace citydrive::testing
