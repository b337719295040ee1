// Whole frames in 3D from engine scenes: the 2D layer over the world, the shipped city.
#include "app/render3d/gl_frame_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>

#include "app/canvas_mapping.h"
#include "app/overlay_layout.h"
#include "app/render3d/scene_reader.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/application.h"
#include "render3d_test_support.h"

namespace citydrive::testing {
namespace {

using GlFramePainterTest = Render3dTest;

/// Canvas position of the middle of the pixels near `colour` in a picture (the canvas letterboxed into it).
std::optional<Vec2> CanvasCentreOf(const Picture& picture, Rgb8 colour, int tolerance, int& count) {
    double sx = 0, sy = 0;
    count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const Rgb8 c = picture.At(x, y);
            if (std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                std::abs(c.b - colour.b) <= tolerance) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    if (count == 0) return std::nullopt;
    return CanvasMapping(picture.width(), picture.height())
        .ToCanvas({static_cast<float>(sx / count), static_cast<float>(sy / count)});
}

/// A road under a camera and a big magenta text (a colour nothing in the world has); gives the canvas point
/// the UI model puts the text's centre at.
Vec2 BuildRoadWithText(Engine& engine) {
    Scene& scene = engine.activeScene();
    AddRoadUnderCamera(scene);
    GameObject& label = scene.CreateObject("Label");
    auto& rect = label.AddComponent<RectTransform>();
    rect.anchoredPosition = {-300, 200};
    rect.sizeDelta = {500, 120};
    Text& text = label.AddComponent<Text>();
    text.text = "<b>MMMMM</b>";
    text.color = {1.0f, 0.0f, 1.0f, 1};
    text.fontSize = 80;
    engine.StepFrames(2);
    const RectTransform::Rect area = rect.CanvasRect();
    return {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
}

TEST_F(GlFramePainterTest, AUiTextStaysWhereTheUiModelPutsItAtEveryOutputSize) {
    Engine engine;
    const Vec2 expected = BuildRoadWithText(engine);

    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{900, 900}}) {
        SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
        OffscreenTarget target(size.x, size.y);
        painter.Paint(engine, OverlayState{}, nullptr, size.x, size.y, target.framebuffer(), 1.0f / 60);
        const Picture picture(target.Read());
        int count = 0;
        const std::optional<Vec2> centre = CanvasCentreOf(picture, {255, 0, 255}, 30, count);
        ASSERT_TRUE(centre) << "the text was not drawn";
        EXPECT_NEAR(centre->x, expected.x, 6.0f);
        EXPECT_NEAR(centre->y, expected.y, 6.0f);
        // Rendered at the output's size, the glyphs cover the same share of the canvas.
        const float scale = CanvasMapping(size.x, size.y).scale();
        EXPECT_NEAR(count / (scale * scale), 9000.0f, 5000.0f);
    }
}

TEST_F(GlFramePainterTest, TheWorldIsDrawnAtTheRenderScaleAndTheUiAtTheOutputsOwnPixels) {
    Engine engine;
    const Vec2 expected = BuildRoadWithText(engine);
    auto app = std::make_shared<Application>();
    engine.services().SetApplication(app);
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    struct Case {
        glm::ivec2 output, scene;
    };
    for (const Case& c :
         {Case{{1280, 720}, {640, 360}}, Case{{1920, 1080}, {960, 540}}, Case{{1001, 601}, {501, 301}}}) {
        SCOPED_TRACE(::testing::Message() << c.output.x << "x" << c.output.y);
        OffscreenTarget target(c.output.x, c.output.y);
        int glyphs[2] = {0, 0};
        for (const bool reduced : {false, true}) {
            // Half the display's 1280 x 720, as ReduceResolution's factor 0.5 sets it; back to the full size.
            ASSERT_TRUE(reduced ? app->SetResolution(640, 360) : app->SetResolution(1280, 720));
            painter.Paint(engine, OverlayState{}, nullptr, c.output.x, c.output.y, target.framebuffer(),
                          1.0f / 60);
            const glm::ivec2 scene = reduced ? c.scene : c.output;
            EXPECT_EQ(painter.sceneWidth(), scene.x) << "reduced " << reduced;
            EXPECT_EQ(painter.sceneHeight(), scene.y) << "reduced " << reduced;
            const Picture picture(target.Read());
            ASSERT_EQ(picture.width(), c.output.x) << "the picture fills the output at every scale";
            const std::optional<Vec2> centre = CanvasCentreOf(picture, {255, 0, 255}, 30, glyphs[reduced]);
            ASSERT_TRUE(centre) << "the text was not drawn";
            EXPECT_NEAR(centre->x, expected.x, 6.0f);
            EXPECT_NEAR(centre->y, expected.y, 6.0f);
        }
        // The text is not stretched with the world: as many sharp glyph pixels as at full resolution.
        EXPECT_NEAR(glyphs[1], glyphs[0], glyphs[0] * 0.02);
    }
}

TEST_F(GlFramePainterTest, TheShippedCityIsReadIntoBuildingsRoadsVehiclesAndFigures) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    engine.StepFrames(30);
    SceneReader reader;
    FrameScene scene;
    reader.Read(engine, scene);

    int roads = 0, water = 0, grass = 0, pavements = 0;
    for (const GroundPiece& g : scene.ground) {
        roads += g.kind == GroundKind::Road;
        water += g.kind == GroundKind::Water;
        grass += g.kind == GroundKind::Grass;
        pavements += g.kind == GroundKind::Pavement;
    }
    EXPECT_GE(roads, 8);
    EXPECT_GE(water, 1);
    EXPECT_GE(grass, 1);
    EXPECT_GE(pavements, 10);
    int houses = 0;
    for (const BuildingPiece& b : scene.buildings) {
        houses += !b.wall;
        EXPECT_GE(b.size.y, 2.5f) << b.label;  // heights come from the buildings' colliders
    }
    EXPECT_GE(houses, 40);
    // The car park has one of each kind of vehicle.
    std::set<VehicleKind> kinds;
    for (const VehicleItem& v : scene.vehicles) kinds.insert(v.kind);
    for (VehicleKind k : {VehicleKind::Car, VehicleKind::Taxi, VehicleKind::Police, VehicleKind::Bus,
                          VehicleKind::Van, VehicleKind::Motorbike})
        EXPECT_TRUE(kinds.count(k)) << "no vehicle of kind " << static_cast<int>(k);
    EXPECT_FALSE(scene.figures.empty());  // the walking player at least
    // Traffic lights stand at their junctions, each approach with its own lamp: some green, some red.
    std::set<SignalLamp> lamps;
    for (const SignalItem& signal : scene.signals) lamps.insert(signal.lamp);
    EXPECT_GE(scene.signals.size(), 8u);
    EXPECT_TRUE(lamps.count(SignalLamp::Green) && lamps.count(SignalLamp::Red));
    bool markers = false;
    int priceTags = 0;  // the used-car vendors' boards, with their prices to paint on them
    for (const PropItem& p : scene.props) {
        markers = markers || p.kind == PropKind::Marker;
        priceTags += p.kind == PropKind::Block && p.label.rfind("$ ", 0) == 0;
    }
    EXPECT_TRUE(markers);
    EXPECT_GE(priceTags, 2);

    // And it draws: the top-down view of the car park shows the lot, cars and the 2D layer.
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    OffscreenTarget target(320, 180);
    painter.Paint(engine, OverlayState{}, nullptr, 320, 180, target.framebuffer(), 1.0f / 60);
    EXPECT_GT(painter.stats().drawCalls, 5);
    EXPECT_GT(painter.stats().instances, 20);
    const Picture picture(target.Read());
    std::set<int> colours;
    for (int y = 0; y < 180; y += 4)
        for (int x = 0; x < 320; x += 4) {
            const Rgb8 c = picture.At(x, y);
            colours.insert((c.r / 32) * 64 + (c.g / 32) * 8 + c.b / 32);
        }
    EXPECT_GT(colours.size(), 12u) << "the picture is nearly one colour";
}

TEST(SceneReaderTable, VehicleKindsFollowTheTypeKeyAndHandling) {
    struct Case {
        const char* carType;
        const char* handling;
        VehicleKind kind;
    };
    for (const Case& c :
         {Case{"normalCar", "car", VehicleKind::Car}, Case{"normalCar", "sports", VehicleKind::SportsCar},
          Case{"taxi", "car", VehicleKind::Taxi}, Case{"police", "", VehicleKind::Police},
          Case{"bus", "bus", VehicleKind::Bus}, Case{"van", "van", VehicleKind::Van},
          Case{"moto", "bike", VehicleKind::Motorbike}, Case{"somethingNew", "", VehicleKind::Car}})
        EXPECT_EQ(VehicleKindOf(c.carType, c.handling), c.kind) << c.carType << " / " << c.handling;
}

}  // namespace
}  // namespace citydrive::testing
