// The 3D renderer on tiny scenes, probed pixel by pixel.
#include "app/render3d/world_renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render3d/camera_rig.h"
#include "app/render3d/scene_reader.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "render3d_test_support.h"

namespace citydrive::testing {
namespace {

// Draws small hand-made scenes with WorldRenderer into a square offscreen target and judges the
// result by the colour of chosen pixels. The helpers build a view and a scene, Draw turns them
// into a Picture, and PixelOf uses the same matrices to find where a world point landed. Within a
// test the renderer is kept from one draw to the next, so a scene whose still part changes in
// between gets a new stillKey. Expectations are mostly ratios or margins between colours, which
// leaves room for lighting and shading.
constexpr int kSize = 160;

/// Straight down on the origin, `span` world units across the picture.
ViewMatrices TopView(float span, Vec3 focus = {0, 0, 0}) {
    ViewMatrices v;
    v.eye = focus + Vec3{0, 60, -0.01f};
    v.focus = focus;
    v.view = WorldLookAt(v.eye, v.focus, {0, 0, 1});
    // Half the span over the eye's height of 60 gives half the angle: for a span of 20 that is
    // atan(10 / 60), about 9.5 degrees. The span holds at the height of the focus; things standing
    // higher are nearer the eye and look larger. At 20 units across 160 pixels, one unit is 8
    // pixels.
    v.projection = glm::perspective(2.0f * std::atan(span * 0.5f / 60.0f), 1.0f, 1.0f, 200.0f);
    v.farPlane = 500;
    return v;
}

/// The pixel (column, row from the top) where a world point lands.
glm::ivec2 PixelOf(const ViewMatrices& v, Vec3 world) {
    const glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Maps -1..1 to 0..kSize and turns y over, because rows count from the top. The focus lands on
    // pixel (80, 80). Nothing is clamped, and Picture::At does not check its arguments, so a point
    // has to lie inside the view before it is probed.
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kSize), static_cast<int>((0.5f - ndc.y * 0.5f) * kSize)};
}

/// From `eye` towards `focus` with the chase camera's field of view.
ViewMatrices LookFrom(Vec3 eye, Vec3 focus) {
    ViewMatrices v;
    v.eye = eye;
    v.focus = focus;
    v.view = WorldLookAt(eye, focus, {0, 1, 0});
    v.projection = glm::perspective(glm::radians(50.0f), 1.0f, 0.3f, 300.0f);
    v.farPlane = 300;
    v.chase = true;
    return v;
}

/// Share of the picture's pixels inside the screen rectangle a board of `width` x `height` centred at
/// `centre` takes when it stands upright facing the eye, that show a light board (`light`) or dark ink on it
/// (`ink`); `area` is their number.
struct BoardPixels {
    int area = 0, light = 0, ink = 0;
};
BoardPixels BoardAt(const Picture& picture, const ViewMatrices& view, Vec3 centre, float width,
                    float height) {
    const glm::mat4 toWorld = glm::inverse(view.view);
    const Vec3 right = glm::normalize(Vec3(toWorld[0])), up = glm::normalize(Vec3(toWorld[1]));
    // A little inside the board's edges, so its rim's blending counts for nothing.
    const glm::ivec2 a = PixelOf(view, centre - right * (0.42f * width) + up * (0.38f * height));
    const glm::ivec2 b = PixelOf(view, centre + right * (0.42f * width) - up * (0.38f * height));
    BoardPixels out;
    for (int y = std::max(0, std::min(a.y, b.y)); y <= std::min(kSize - 1, std::max(a.y, b.y)); ++y)
        for (int x = std::max(0, std::min(a.x, b.x)); x <= std::min(kSize - 1, std::max(a.x, b.x)); ++x) {
            const float brightness = Picture::Brightness(picture.At(x, y));
            ++out.area;
            out.light += brightness > 200.0f;
            out.ink += brightness < 90.0f;
        }
    return out;
}

FrameScene GroundOnly(Color ground = {0.5f, 0.5f, 0.5f, 1}) {
    FrameScene scene;
    GroundPiece g;
    g.kind = GroundKind::Ground;  // the land under everything, as the scene reader makes a piece this large
    g.size = {400, 400};
    g.color = ground;
    scene.ground.push_back(g);
    scene.stillKey = 1;
    return scene;
}

// The position is the middle of the base, not of the body: a block of height 0.8 at y = 0 has its
// top at y = 0.8. The size is its extent along x and z.
PropItem Block(Vec3 at, Vec2 size, float height, Color color) {
    PropItem p;
    p.kind = PropKind::Block;
    p.position = at;
    p.size = size;
    p.height = height;
    p.color = color;
    return p;
}

class WorldRendererTest : public Render3dTest {
  protected:
    std::unique_ptr<Picture> Draw(const FrameScene& scene, const ViewMatrices& view) {
        // Initialised at the first draw and not in a constructor, because the fixture is
        // constructed before SetUp makes the GL context.
        if (!ready_) {
            std::string error;
            EXPECT_TRUE(renderer_.Init(error)) << error;
            ready_ = true;
        }
        // A new target for each draw, so nothing of an earlier picture can remain in it.
        OffscreenTarget target(kSize, kSize);
        renderer_.Render(scene, view, kSize, kSize, target.framebuffer());
        auto picture = std::make_unique<Picture>(target.Read());
        EXPECT_TRUE(picture->valid());
        return picture;
    }
    // As a member of the derived class it is destroyed before context_ in the base, so its
    // destructor still runs while the context exists.
    WorldRenderer renderer_;
    bool ready_ = false;
};

TEST_F(WorldRendererTest, ABoxAtTheOriginCoversTheCentrePixelInItsColour) {
    FrameScene scene = GroundOnly();
    scene.props.push_back(Block({0, 0, 0}, {4, 4}, 2, {0.8f, 0.1f, 0.1f, 1}));
    const auto drawn = Draw(scene, TopView(20));
    const Picture& picture = *drawn;
    const Rgb8 c = picture.At(kSize / 2, kSize / 2);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, c.r / 3);
    EXPECT_LT(c.b, c.r / 3);
    // Beside it lies the grey ground.
    const Rgb8 ground = picture.At(kSize / 2 + kSize * 3 / 8, kSize / 2);
    // The probe is 60 pixels, or 7.5 units, from the centre: well past the box's edge at 2 and
    // inside the picture's edge at 10. Grey means channels close together, with some room for
    // tinted light.
    EXPECT_LT(std::abs(ground.r - ground.b), 20);
}

TEST_F(WorldRendererTest, ANearerBoxHidesAFartherOneWhateverTheOrder) {
    const PropItem tallRed = Block({0, 0, 0}, {3, 3}, 3, {0.8f, 0.1f, 0.1f, 1});
    const PropItem lowBlue = Block({0, 0, 0}, {8, 8}, 1, {0.1f, 0.2f, 0.9f, 1});
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red drawn first" : "blue drawn first");
        FrameScene scene = GroundOnly();
        // Both blocks stand on the same spot, so the red top at height 3 is nearer the eye than
        // the blue one at 1. Swapping the list order shows that depth decides, not the order of
        // drawing.
        scene.props = redFirst ? std::vector{tallRed, lowBlue} : std::vector{lowBlue, tallRed};
        const auto drawn = Draw(scene, TopView(20));
        const Picture& picture = *drawn;
        const Rgb8 centre = picture.At(kSize / 2, kSize / 2);
        EXPECT_GT(centre.r, centre.b + 60);
        // 25 pixels at 8 per unit lies between the red edge at 1.5 and the blue edge at 4.
        const Rgb8 rim = picture.At(kSize / 2 + kSize * 5 / 32, kSize / 2);  // 3 units out: only blue there
        EXPECT_GT(rim.b, rim.r + 60);
    }
}

TEST_F(WorldRendererTest, TheGroundBesideALitBoxIsDarkerOnItsShadowSide) {
    FrameScene scene = GroundOnly({0.7f, 0.7f, 0.7f, 1});
    scene.props.push_back(Block({0, 0, 0}, {2, 2}, 6, {0.9f, 0.9f, 0.9f, 1}));
    const ViewMatrices view = TopView(24);
    const auto drawn = Draw(scene, view);
    const Picture& picture = *drawn;
    // The sun stands in the south-west: the shadow falls to the north-east of the box.
    const float away = 2.6f;
    // The two probes mirror each other through the box, 2.6 units out along both axes. The box
    // ends at 1, so both show ground and not a wall or the roof.
    const float shadowSide =
        Picture::Brightness(picture.At(PixelOf(view, {away, 0, away}).x, PixelOf(view, {away, 0, away}).y));
    const float sunSide = Picture::Brightness(
        picture.At(PixelOf(view, {-away, 0, -away}).x, PixelOf(view, {-away, 0, -away}).y));
    EXPECT_LT(shadowSide, sunSide * 0.8f) << "shadow side " << shadowSide << ", sun side " << sunSide;
    // Far from the box both sides are lit alike.
    const glm::ivec2 farA = PixelOf(view, {9, 0, 9}), farB = PixelOf(view, {-9, 0, -9});
    // At 9 units both points are still inside the half span of 12, and an even light there shows
    // that the difference near the box is its shadow and not a slope in the lighting.
    EXPECT_NEAR(Picture::Brightness(picture.At(farA.x, farA.y)),
                Picture::Brightness(picture.At(farB.x, farB.y)), 6.0f);
}

TEST_F(WorldRendererTest, ALabelledPropHasItsTextPaintedOnItsTopSeenFromAbove) {
    // A white board on the ground with a price, as the used-car vendors have.
    const ViewMatrices view = TopView(10);
    auto inkPixels = [&](const std::string& label) {
        FrameScene scene = GroundOnly({0.3f, 0.5f, 0.3f, 1});
        PropItem tag = Block({0, 0, 0}, {6, 1.4f}, 0.8f, {1, 1, 1, 1});
        tag.label = label;
        scene.props.push_back(tag);
        const auto picture = Draw(scene, view);
        int dark = 0;
        // The window is measured at the height of the board's top and stays inside its edges, 2.8
        // of 3 along x and 0.6 of 0.7 along z, so that no ground is counted as ink.
        const glm::ivec2 low = PixelOf(view, {-2.8f, 0.8f, 0.6f}), high = PixelOf(view, {2.8f, 0.8f, -0.6f});
        // The smaller and larger of the two corners are picked here because rows shrink as z
        // grows, so the corner called low need not have the lower row.
        for (int y = std::min(low.y, high.y); y <= std::max(low.y, high.y); ++y)
            for (int x = std::min(low.x, high.x); x <= std::max(low.x, high.x); ++x)
                dark += Picture::Brightness(picture->At(x, y)) < 90.0f;
        return dark;
    };
    // The plain board sets the baseline: with zero dark pixels there, those counted next must come
    // from the label.
    EXPECT_EQ(inkPixels(""), 0) << "a plain board is light all over";
    EXPECT_GT(inkPixels("$ 4,000"), 60) << "the price shows in dark ink on the white board";
}

TEST_F(WorldRendererTest, AThingOutOfViewStillCastsItsShadowIntoIt) {
    // A tall block south-west of a small view, wholly outside it: its shadow reaches in towards the centre.
    const ViewMatrices view = TopView(10);
    // The view reaches 5 units from the centre, while the block's nearest side is at -7.5. Its
    // top, nearer the eye, appears even farther out.
    const Vec3 at{-9, 0, -9};
    const Vec3 probe{-1.0f, 0, -1.5f};
    struct Case {
        const char* what;
        bool building;  ///< part of the still city rather than a loose block
    };
    for (const Case c : {Case{"a building", true}, Case{"a loose block", false}}) {
        FrameScene scene = GroundOnly({0.7f, 0.7f, 0.7f, 1});
        // The same spot is measured before the block exists, so the comparison does not depend on
        // how bright the ground is elsewhere.
        const float lit =
            Picture::Brightness(Draw(scene, view)->At(PixelOf(view, probe).x, PixelOf(view, probe).y));
        if (c.building) {
            BuildingPiece b;
            b.center = at;
            b.size = {3, 20, 3};
            b.color = {0.8f, 0.8f, 0.8f, 1};
            scene.buildings.push_back(b);
            // This is the second draw on the same renderer and the still city has grown, so the
            // key changes. The loose block goes into props and leaves the key as it was.
            scene.stillKey = 2;
        } else {
            scene.props.push_back(Block(at, {3, 3}, 20, {0.8f, 0.8f, 0.8f, 1}));
        }
        const float shaded =
            Picture::Brightness(Draw(scene, view)->At(PixelOf(view, probe).x, PixelOf(view, probe).y));
        EXPECT_LT(shaded, lit * 0.8f) << c.what << ": " << shaded << " against " << lit << " in the sun";
    }
}

TEST_F(WorldRendererTest, ABuildingsWallShowsAShopFrontAndARowOfWindowsPerFloor) {
    // Straight at the south wall of a 12 m square block 16 m tall: four columns of panes 2.75 m apart
    // (their middles at x = +-1.375 and +-4.125), floors from 3.65 to 5.15 m, 6.65 to 8.15 m and so on.
    ViewMatrices view;
    view.eye = {0, 8, -40};
    view.focus = {0, 8, 0};
    view.view = WorldLookAt(view.eye, view.focus, {0, 1, 0});
    // The eye is 40 from the middle and the wall stands 6 in front of it, hence 34. The picture
    // spans 20 units at the wall, from y = -2 to 18, so the whole 16 m front fits at 8 pixels per
    // metre.
    view.projection = glm::perspective(2.0f * std::atan(10.0f / 34.0f), 1.0f, 1.0f, 200.0f);
    view.chase = true;
    FrameScene scene = GroundOnly();
    BuildingPiece b;
    b.size = {12, 16, 12};
    b.color = {0.75f, 0.5f, 0.3f, 1};
    scene.buildings.push_back(b);
    const auto drawn = Draw(scene, view);
    struct Probe {
        const char* what;
        float x, y;
        bool glass;
    };
    // Floors repeat every 3 m, so 10.4 falls in the panes from 9.65 to 11.15 and 5.9 in the gap
    // between 5.15 and 6.65. The next row after 14.15 would start at 15.65 and pass the roof at
    // 16, which leaves plain wall at 15.2.
    for (const Probe p :
         {Probe{"a pane on the first floor", 1.375f, 4.4f, true},
          Probe{"a pane higher up", -4.125f, 10.4f, true}, Probe{"the shop front", 0.0f, 1.5f, true},
          Probe{"the wall between two panes", 0.0f, 4.4f, false},
          Probe{"the wall between two floors", 1.375f, 5.9f, false},
          Probe{"the wall above the top floor", 1.375f, 15.2f, false}}) {
        const glm::ivec2 at = PixelOf(view, {p.x, p.y, -6.0f});
        const Rgb8 c = drawn->At(at.x, at.y);
        // The wall's paint has far more red than blue, so glass is recognised by blue overtaking
        // red.
        if (p.glass)
            EXPECT_GT(c.b, c.r) << p.what << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
        else
            EXPECT_GT(c.r, c.b + 40) << p.what << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
}

TEST_F(WorldRendererTest, EachVehicleKindHasItsOwnModel) {
    const ViewMatrices view = [] {
        // From behind and above the right side, so height, length and roof details all show.
        ViewMatrices v;
        v.eye = {6, 4.5f, -6};
        v.focus = {0, 0.8f, 0};
        v.view = WorldLookAt(v.eye, v.focus, {0, 1, 0});
        v.projection = glm::perspective(glm::radians(40.0f), 1.0f, 0.5f, 100.0f);
        v.farPlane = 500;
        return v;
    }();
    std::vector<std::unique_ptr<Picture>> pictures;
    // Runs up to Count, so a kind added before it in the enum is tested without a change here.
    for (int k = 0; k < static_cast<int>(VehicleKind::Count); ++k) {
        FrameScene scene = GroundOnly();
        VehicleItem v;
        v.kind = static_cast<VehicleKind>(k);
        v.paint = {0.2f, 0.5f, 0.9f, 1};
        v.size = {0, 0};  // as the model is made
        // The same address for each kind, as with the paint, so that the kind alone can set the
        // pictures apart.
        v.id = &pictures;
        scene.vehicles.push_back(v);
        pictures.push_back(Draw(scene, view));
    }
    // Compares each pair once. The limit is 160 * 160 / 250, so more than 102 pixels must differ
    // clearly.
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GT(pictures[a]->Differences(*pictures[b]), kSize * kSize / 250)
                << "kinds " << a << " and " << b;
}

TEST_F(WorldRendererTest, EachKindOfGroundHasASubtleGrainOfItsOwn) {
    struct Case {
        const char* name;
        GroundKind kind;
        Color color;
    } cases[] = {{"asphalt", GroundKind::Road, {0.3f, 0.3f, 0.32f, 1}},
                 {"pavement", GroundKind::Pavement, {0.66f, 0.66f, 0.63f, 1}},
                 {"grass", GroundKind::Grass, {0.33f, 0.6f, 0.3f, 1}},
                 {"car park", GroundKind::Lot, {0.45f, 0.45f, 0.48f, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameScene scene;
        GroundPiece g;
        g.kind = c.kind;
        g.size = {400, 400};
        g.color = c.color;
        scene.ground.push_back(g);
        scene.stillKey = 11 + static_cast<uint64_t>(c.kind);
        const auto drawn = Draw(scene, TopView(40));
        double sum = 0, squares = 0;
        float low = 255, high = 0;
        int n = 0;
        for (int y = kSize / 4; y < kSize * 3 / 4; y += 2)
            for (int x = kSize / 4; x < kSize * 3 / 4; x += 2) {
                const float b = Picture::Brightness(drawn->At(x, y));
                sum += b;
                squares += b * b;
                low = std::min(low, b);
                high = std::max(high, b);
                ++n;
            }
        const double mean = sum / n, spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
        EXPECT_GT(spread, 1.5) << "one flat colour";
        EXPECT_LT(high - low, mean * 0.5) << "not subtle";
    }
}


// --- Boards kept parallel to the screen -------------------------------------------------------------------

/// The eye 10 m from a board's spot on each side and 3.5 m up, as the chase camera follows a car past it.
struct Side {
    const char* what;
    Vec3 away;
};
constexpr Side kSides[] = {
    {"from the north", {0, 3.5f, 10}},
    {"from the south", {0, 3.5f, -10}},
    {"from the east", {10, 3.5f, 0}},
    {"from the west", {-10, 3.5f, 0}},
};

TEST_F(WorldRendererTest, ABoardKeptParallelToTheScreenStandsFacingTheEyeFromEverySide) {
    FrameScene scene = GroundOnly({0.3f, 0.5f, 0.3f, 1});
    PropItem tag = Block({0, 0, 0}, {6, 1.4f}, 0.8f, {1, 1, 1, 1});
    tag.label = "$ 4,000";
    tag.facesCamera = true;
    tag.yawDegrees = 37;  // whatever the object's own turn
    scene.props.push_back(tag);
    const Vec3 centre{0, 1.0f + 0.7f, 0};  // its lower edge a metre up
    for (const Side& side : kSides) {
        SCOPED_TRACE(side.what);
        const ViewMatrices view = LookFrom(centre + side.away, centre);
        const auto picture = Draw(scene, view);
        ASSERT_EQ(renderer_.movingSigns().size(), 1u);
        // The board's own right and up are the picture's: the text reads left to right, upright.
        const glm::mat4& board = renderer_.movingSigns().front().board;
        const glm::ivec2 middle = PixelOf(view, Vec3(board[3]));
        const glm::ivec2 right = PixelOf(view, Vec3(board * glm::vec4(0.5f, 0, 0, 1)));
        const glm::ivec2 top = PixelOf(view, Vec3(board * glm::vec4(0, 0.5f, 0, 1)));
        EXPECT_GT(right.x, middle.x + 20);
        EXPECT_NEAR(right.y, middle.y, 1);
        EXPECT_LT(top.y, middle.y - 3);
        EXPECT_NEAR(top.x, middle.x, 1);
        // Its text reads from the side its z axis points away from: that side faces the eye.
        EXPECT_GT(glm::dot(-Vec3(board[2]), view.eye - Vec3(board[3])), 0.0f) << "mirrored text";
        const BoardPixels seen = BoardAt(*picture, view, centre, 6, 1.4f);
        ASSERT_GT(seen.area, 400);
        EXPECT_GT(seen.light + seen.ink, seen.area * 4 / 5)
            << "the board fills its place (its text's edges blend)";
        EXPECT_GT(seen.ink, seen.area / 20) << "with its text";
    }
}

TEST_F(WorldRendererTest, TheShippedCitysPriceTagsAndForSaleSignsReadFromEveryWayIn) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    engine.StepFrames(2);
    FrameScene scene;
    SceneReader().Read(engine, scene);
    for (const char* vendor : {"vendor1", "vendor2"}) {
        SCOPED_TRACE(vendor);
        const GameObject* tagObject = engine.activeScene().FindById(std::string(vendor) + "PriceTag");
        ASSERT_NE(tagObject, nullptr);
        const Vec3 spot = tagObject->transform().position();
        const PropItem* tag = nullptr;
        for (const PropItem& p : scene.props)
            if (glm::length(p.position - spot) < 0.01f) tag = &p;
        ASSERT_NE(tag, nullptr);
        EXPECT_TRUE(tag->facesCamera);
        ASSERT_FALSE(tag->label.empty());
        const Vec3 centre = spot + Vec3{0, 1.0f + tag->size.y * 0.5f, 0};
        // Ahead of the car for sale and on each side (from behind, the car's own sign stands in the way).
        for (const Side& side : {kSides[1], kSides[2], kSides[3]}) {
            SCOPED_TRACE(side.what);
            const ViewMatrices view = LookFrom(centre + side.away, centre);
            const auto picture = Draw(scene, view);
            const BoardPixels seen = BoardAt(*picture, view, centre, tag->size.x, tag->size.y);
            ASSERT_GT(seen.area, 400);
            EXPECT_GT(seen.light + seen.ink, seen.area * 4 / 5) << "the tag stands up, facing the eye";
            EXPECT_GT(seen.ink, seen.area / 20) << "its price shows";
        }
    }
    // The cars for sale carry "FOR SALE" over their roofs: its white text shows whole from every side, never
    // losing to its own board's depth.
    for (const char* vendor : {"vendor1", "vendor2"}) {
        SCOPED_TRACE(vendor);
        const GameObject* car = engine.activeScene().FindById(std::string(vendor) + "DisplayCar");
        ASSERT_NE(car, nullptr);
        const Vec3 centre = car->transform().position() + Vec3{0, 3.2f, 0};
        for (const Side& side : kSides) {
            SCOPED_TRACE(side.what);
            const ViewMatrices view = LookFrom(centre + side.away, centre);
            const auto picture = Draw(scene, view);
            const BoardPixels seen = BoardAt(*picture, view, centre, 0.8f * 8 + 1.2f, 1.3f);
            ASSERT_GT(seen.area, 400);
            EXPECT_GT(seen.light, seen.area / 8) << "the label's white text";
        }
    }
    int facing = 0;
    for (const PropItem& p : scene.props) facing += p.facesCamera;
    EXPECT_EQ(facing, 2) << "only the price tags are kept parallel to the screen";
}

}  // namespace
}  // namespace citydrive::testing
