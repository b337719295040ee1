#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/frame_painter.h"
#include "app/offscreen_canvas.h"
#include "app/png_file.h"
#include "app_test_support.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/scene_manager.h"
#include "engine/ui/text.h"
#include "frontend/color_picker.h"
#include "platform/application.h"

namespace citydrive::testing {
namespace {

constexpr Color kRoad{0.35f, 0.35f, 0.38f, 1};     // 0x59 0x59 0x61
constexpr Color kCar{0.85f, 0.1f, 0.1f, 1};        // 0xD9 0x1A 0x1A
constexpr Color kTextColor{1.0f, 0.85f, 0.0f, 1};  // 0xFF 0xD9 0x00
constexpr Color kGrass{0.2f, 0.45f, 0.2f, 1};      // camera background

uint32_t Rgb(Color c) {
    auto ch = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

/// Street along x and a red car on it, a camera above, a big yellow text in the middle of the canvas.
void BuildStreet(Engine& engine) {
    Scene& scene = engine.activeScene();
    GameObject& cam = scene.CreateObject("Camera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.viewHeight = 40;
    camera.background = kGrass;
    GameObject& road = scene.CreateObject("Road");
    Renderer& r = road.AddComponent<Renderer>();
    r.size = {200, 10};  // 200 wide along x, 10 deep along z: a band across the screen
    r.color = kRoad;
    r.layer = 1;
    GameObject& car = scene.CreateObject("Car");
    car.transform().SetPosition({-8, 0, 0});
    car.transform().SetRotation(YawDegrees(90));
    Renderer& body = car.AddComponent<Renderer>();
    body.size = {2, 4.5f};
    body.color = kCar;
    body.layer = 3;
    GameObject& label = scene.CreateObject("Label");
    auto& rect = label.AddComponent<RectTransform>();
    rect.anchoredPosition = {0, 200};
    rect.sizeDelta = {900, 120};
    Text& text = label.AddComponent<Text>();
    text.text = "<b>CHECKPOINT</b> RACE";
    text.color = kTextColor;
    text.fontSize = 80;
}

struct Shares {
    double road = 0, car = 0, text = 0, total = 0;
};

Shares Count(SDL_Surface& picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0);
    Shares s;
    const auto near = [](uint32_t a, uint32_t b, int tolerance) {
        for (int shift : {16, 8, 0})
            if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
                tolerance)
                return false;
        return true;
    };
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = row + x * 4;
            const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
            s.road += near(rgb, Rgb(kRoad), 2);
            s.car += near(rgb, Rgb(kCar), 2);
            s.text += near(rgb, Rgb(kTextColor), 24);
            s.total += 1;
        }
    }
    SDL_FreeSurface(rgba);
    s.road /= s.total;
    s.car /= s.total;
    s.text /= s.total;
    return s;
}

/// The street of BuildStreet and of tests/data/app/street.json, as it must look.
void ExpectStreet(SDL_Surface& picture) {
    EXPECT_EQ(picture.w, 1280);
    EXPECT_EQ(picture.h, 720);
    const Shares s = Count(picture);
    // The road is 10 of the 40 units seen top to bottom: a quarter of the picture, less the car.
    EXPECT_GT(s.road, 0.18);
    EXPECT_LT(s.road, 0.27);
    // The car is 4.5 x 2 units: about 0.3 % of the picture.
    EXPECT_GT(s.car, 0.002);
    EXPECT_LT(s.car, 0.01);
    // The text's glyphs cover a few percent.
    EXPECT_GT(s.text, 0.005);
    EXPECT_LT(s.text, 0.08);
}

uint32_t PixelOf(SDL_Surface& picture, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0);
    const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const uint32_t rgb = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    SDL_FreeSurface(rgba);
    return rgb;
}

/// One whole flat frame of `engine` on `canvas`.
void PaintFrame(Engine& engine, OffscreenCanvas& canvas) {
    FramePainter painter(canvas.renderer());
    painter.Paint(engine, OverlayState{}, nullptr);
    SDL_RenderPresent(canvas.renderer());
}

TEST(Render, AFewFramesOfAStreetMakeAPictureWithRoadCarAndText) {
    Engine engine;
    BuildStreet(engine);
    engine.StepFrames(3);

    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error();
    PaintFrame(engine, canvas);

    std::string error;
    const std::optional<std::string> bytes = EncodePng(canvas.surface(), error);
    ASSERT_TRUE(bytes) << error;
    SDL_Surface* png = IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    ASSERT_NE(png, nullptr) << IMG_GetError();
    ExpectStreet(*png);
    // The car lies where the camera puts it: 8 units left of the centre at 18 pixels per unit, on the road.
    EXPECT_EQ(PixelOf(*png, 640 - 144, 360), Rgb(kCar));
    EXPECT_EQ(PixelOf(*png, 640 + 144, 360), Rgb(kRoad));
    EXPECT_EQ(PixelOf(*png, 640, 100), Rgb(kGrass));
    SDL_FreeSurface(png);
}

TEST(Render, BelowFullResolutionTheFlatWorldComesInBlocksAndTheTextStaysSharp) {
    Engine engine;
    BuildStreet(engine);
    auto app = std::make_shared<Application>();
    engine.services().SetApplication(app);
    ASSERT_TRUE(app->SetResolution(320, 180));  // a quarter of the display's 1280 x 720
    engine.StepFrames(3);
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error();
    PaintFrame(engine, canvas);
    SDL_Surface& picture = canvas.surface();
    ExpectStreet(picture);

    // The world was drawn on 320 x 180 pixels and stretched: below the text each block of 4 x 4 is one
    // colour, the road's edges and the car's included. The text (rows 100 to 220) is drawn on the canvas's
    // own pixels, its edges inside blocks. (The minimap in the top-right corner is the UI's too.)
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto at = [rgba](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    };
    int worldSplits = 0, textSplits = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            if (y >= 300 || (y >= 80 && y < 280 && x < 1000))
                (y >= 300 ? worldSplits : textSplits) += at(x, y) != at(x & ~3, y & ~3);
    SDL_FreeSurface(rgba);
    EXPECT_EQ(worldSplits, 0);
    EXPECT_GT(textSplits, 500);
}

// The picker's picture sits in the bottom-right corner, row 0 at the bottom, where its pass reads the
// pointer.
TEST(Render, AColourPickerAScenePlacesIsDrawnInTheCornerItReadsInDeveloperBuildsOnly) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadSceneFile(CITYDRIVE_TEST_DATA "/app/color_picker.json"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    engine.StepFrames(2);
    ColorPicker* picker = engine.activeScene().FindById("picker")->GetComponent<ColorPicker>();
    ASSERT_EQ(picker->positionLeft, 1280 - 160);
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error();
    FramePainter painter(canvas.renderer());
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        picker->showPicker = shown;
        engine.StepFrames(1);
        painter.Paint(engine, OverlayState{}, nullptr);
        SDL_RenderPresent(canvas.renderer());
        struct Probe {
            int column, row;  // of the picture, row 0 at the bottom
        };
        for (const Probe p : {Probe{10, 100}, Probe{80, 60}, Probe{150, 110}, Probe{40, 20}}) {
            SCOPED_TRACE(::testing::Message() << p.column << "," << p.row);
            const uint32_t drawn = PixelOf(canvas.surface(), 1280 - 160 + p.column, 719 - p.row);
#ifdef CITYDRIVE_DEVELOPER_TOOLS
            if (shown) {
                EXPECT_EQ(drawn, Rgb(picker->picker.GetPixel(p.column, p.row)));
                continue;
            }
#endif
            EXPECT_EQ(drawn, Rgb(kGrass)) << "no picker drawn";
        }
        // Beside it, the world.
        EXPECT_EQ(PixelOf(canvas.surface(), 1280 - 170, 700), Rgb(kGrass));
        EXPECT_EQ(PixelOf(canvas.surface(), 1200, 719 - 130), Rgb(kGrass));
    }
}

TEST(Render, ScreenshotCommandDrawsTheFlatViewOfASceneFileWithoutADisplay) {
    TempDir dir;
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        const std::string out = dir / (std::string(driver) + ".png");
        const CommandResult r =
            RunBinary({"screenshot", "--scene-file", CITYDRIVE_TEST_DATA "/app/street.json", "--out", out,
                       "--frames", "5", "--flat"},
                      dir, {"env", "-u", "DISPLAY", std::string("SDL_VIDEODRIVER=") + driver});
        ASSERT_EQ(r.code, 0) << r.err;
        SDL_Surface* png = IMG_Load(out.c_str());
        ASSERT_NE(png, nullptr) << IMG_GetError();
        ExpectStreet(*png);
        SDL_FreeSurface(png);
    }
}

TEST(Render, TwoScreenshotsOfTheCityWithOneSeedAreEqualToTheByte) {
    TempDir dir;
    std::string pictures[2];
    for (int i = 0; i < 2; ++i) {
        const std::string out = dir / ("city" + std::to_string(i) + ".png");
        const CommandResult r =
            RunBinary({"screenshot", "--scene", "City", "--seed", "7", "--frames", "120", "--out", out,
                       "--prefs", dir / ("prefs" + std::to_string(i) + ".db")},
                      dir);
        ASSERT_EQ(r.code, 0) << r.err;
        pictures[i] = ReadFileBytes(out);
        ASSERT_GT(pictures[i].size(), 1000u);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]) << "one seed, two pictures";
}

}  // namespace
}  // namespace citydrive::testing
