// The city map as the player reads it: every kind of place with an icon and colour of its own, the districts
// and main streets named, clear of the advert banner; the corner map agrees with the view on which way is up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "app/frame_painter.h"
#include "app/map_places.h"
#include "app/minimap_painter.h"
#include "app/offscreen_canvas.h"
#include "app/overlay_layout.h"
#include "app/png_file.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"

namespace citydrive {
namespace {

float Distance(Color a, Color b) {
    return glm::length(Vec3{a.r - b.r, a.g - b.g, a.b - b.b});
}

class CityMap : public ::testing::Test {
  protected:
    // The order matters: the scene is loaded, stepped, and only then read into `places`. The tests
    // don't refresh it again, so they compare against the city as it stood after these two frames.
    // A scene that fails to load ends the set-up, and the test body is not run.
    void SetUp() override {
        engine.log().SetEcho(false);
        ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
        engine.StepFrames(2);
        places.Refresh(engine);
    }
    Engine engine;
    MapPlaces places;
};

TEST_F(CityMap, EveryKindOfPlaceHasAnIconAndColourOfItsOwnAndNoneLooksLikeThePlayer) {
    const std::vector<MapPlaces::Kind>& kinds = places.kinds();
    std::set<std::string> labels;
    // The wanted labels are a minimum: further kinds may appear without failing the test.
    for (const MapPlaces::Kind& k : kinds) labels.insert(k.label);
    // What the player looks for first, each a legend line of its own.
    for (const char* wanted :
         {"Race", "Coins", "Delivery", "School bus", "Showroom", "Car for sale", "Garage"})
        EXPECT_TRUE(labels.count(wanted)) << "no " << wanted << " on the map";
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_GT(Distance(kinds[i].color, MapPlaces::kPlayerColor), 0.3f)
            << kinds[i].label << " looks like you";
        // Starting at i + 1 checks each pair once and never compares a kind with itself.
        for (size_t j = i + 1; j < kinds.size(); ++j) {
            SCOPED_TRACE(kinds[i].label + " and " + kinds[j].label);
            // Told apart by colour, and those of like colour by shape too.
            EXPECT_GT(Distance(kinds[i].color, kinds[j].color), 0.25f);
            // Two limits work together: a pair at distance 0.4 passes the colour check but must
            // differ in icon, while a pair at 0.6 may share one.
            if (Distance(kinds[i].color, kinds[j].color) < 0.5f) {
                EXPECT_NE(kinds[i].icon, kinds[j].icon);
            }
        }
    }
    // The legend's styles are the map's, kind by kind (calls only show their starters while offered).
    for (const char* kind : {"Taxi", "Police"}) {
        const MapPlaces::Kind style = MapPlaces::Style(kind);
        for (const MapPlaces::Kind& k : kinds) {
            // A kind that is on the map at the moment would be at distance 0 from its own style,
            // so it is skipped.
            if (k.label != kind) {
                EXPECT_GT(Distance(style.color, k.color), 0.25f) << kind << " and " << k.label;
            }
        }
    }
}

TEST_F(CityMap, NamesTheDistrictsAndMainStreetsWhereTheyAre) {
    std::set<std::string> districts, streets;
    for (const MapPlaces::Label& label : places.labels()) {
        (label.street ? streets : districts).insert(label.text);
        EXPECT_GE(label.at.x, places.low().x);
        EXPECT_LE(label.at.x, places.high().x);
        // The map's bounds are two-dimensional: their y holds the world's z.
        EXPECT_GE(label.at.z, places.low().y);
        EXPECT_LE(label.at.z, places.high().y);
    }
    // Comparing whole sets fails on an extra district as well as on a missing one. A name that is
    // repeated counts once, here and in the number of streets.
    EXPECT_EQ(districts,
              (std::set<std::string>{"City centre", "Lakeside park", "Harbour", "Garden suburbs"}));
    EXPECT_GE(streets.size(), 3u);
    EXPECT_TRUE(streets.count("Ring Road"));
    // A street's name stands on its street: on one of the city's street lines.
    const float lines[] = {-612, -468, -324, -180, -108, -36, 36, 108, 180, 324, 468, 612};
    for (const MapPlaces::Label& label : places.labels()) {
        if (!label.street) continue;
        // A street running along z keeps a constant x, so that is the coordinate to look up; for
        // the others it is z. The match is exact, so a label at 108.5 fails although 108 is a
        // line.
        const float across = label.alongZ ? label.at.x : label.at.z;
        EXPECT_TRUE(std::any_of(std::begin(lines), std::end(lines), [&](float l) { return l == across; }))
            << label.text;
    }
}

TEST(CityMapLayout, TheAdvertBannerNeverCoversTheFullMap) {
    const RectTransform::Rect map = MinimapPainter::FullArea();
    for (bool atTop : {true, false}) {
        const RectTransform::Rect banner = overlay_layout::Banner(atTop);
        // Rectangles overlap only if their ranges cross on both axes. The comparisons are strict,
        // so a banner that just touches the map's edge passes.
        const bool overlap = map.x < banner.x + banner.width && banner.x < map.x + map.width &&
                             map.y < banner.y + banner.height && banner.y < map.y + map.height;
        EXPECT_FALSE(overlap) << (atTop ? "banner at the top" : "banner at the bottom");
    }
    EXPECT_GT(map.width, 500.0f) << "still most of the screen's height";
}

/// Pixels within `tolerance` of `color` in the columns from `fromX` on.
int PixelsLike(SDL_Surface& picture, Color color, int fromX, int tolerance = 10) {
    // In RGBA32 the bytes lie in memory as red, green, blue, alpha on every platform, which the
    // indexing below relies on. The converted copy belongs to this function and is freed before it
    // returns.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0);
    const int want[] = {static_cast<int>(std::lround(color.r * 255)),
                        static_cast<int>(std::lround(color.g * 255)),
                        static_cast<int>(std::lround(color.b * 255))};
    int n = 0;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = fromX; x < rgba->w; ++x) {
            // Rows are stepped by pitch, since a surface may pad them beyond width times 4 bytes.
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            // Each channel must match on its own: a wanted 128 with tolerance 10 accepts 118 to
            // 138.
            n += std::abs(p[0] - want[0]) <= tolerance && std::abs(p[1] - want[1]) <= tolerance &&
                 std::abs(p[2] - want[2]) <= tolerance;
        }
    SDL_FreeSurface(rgba);
    return n;
}

TEST_F(CityMap, TheFullMapsLegendShowsEveryKindInItsColourBesideTheMap) {
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error();
    FramePainter painter(canvas.renderer());
    OverlayState overlays;
    overlays.fullMap = true;
    overlays.bannerVisible = true;
    painter.Paint(engine, overlays, engine.activeScene().FindById("player"));
    // SDL may batch drawing, so the frame is presented before its pixels are read.
    SDL_RenderPresent(canvas.renderer());
    // The picture is written before the checks, so it is there to look at when they fail. The
    // directory must already exist.
    if (const char* dir = std::getenv("CITYDRIVE_TEST_PICTURES")) {
        std::string error;
        if (auto png = EncodePng(canvas.surface(), error))
            std::ofstream(std::string(dir) + "/city-map.png") << *png;
    }
    const RectTransform::Rect map = MinimapPainter::FullArea();
    // Counting starts 4 pixels right of the map, so icons on the map itself can't stand in for a
    // missing legend line.
    const int legendX = static_cast<int>(map.x + map.width) + 4;
    for (const MapPlaces::Kind& k : places.kinds())
        EXPECT_GT(PixelsLike(canvas.surface(), k.color, legendX), 20) << k.label;
}

/// Pixels of the corner map's north mark (drawn while the map turns with the player).
int NorthMarks(SDL_Surface& picture) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&picture, SDL_PIXELFORMAT_RGBA32, 0);
    int n = 0;
    // Only the right-hand quarter is searched: in a picture 1280 wide, columns 960 onwards.
    for (int y = 0; y < rgba->h; ++y)
        for (int x = rgba->w * 3 / 4; x < rgba->w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            n += std::abs(p[0] - 242) < 12 && std::abs(p[1] - 77) < 12 && std::abs(p[2] - 64) < 12;
        }
    SDL_FreeSurface(rgba);
    return n;
}

TEST_F(CityMap, TheCornerMapAgreesWithTheViewOnWhichWayIsUp) {
    GameObject* player = engine.activeScene().FindById("player");
    ASSERT_NE(player, nullptr);
    player->transform().SetRotation(YawDegrees(90));  // facing east
    OffscreenCanvas canvas;
    ASSERT_TRUE(canvas.ready()) << canvas.error();
    struct Case {
        bool chaseView, keyN, turns;
    };
    // The map turns when exactly one of the two flags is set: N reverses whatever the view would
    // give.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true},
                         Case{true, true, false}}) {
        SCOPED_TRACE(std::string(c.chaseView ? "chase view" : "top-down view") +
                     (c.keyN ? ", N pressed" : ""));
        // Painter and overlays are new for each case but the canvas is shared, so a mark left over
        // from the third case would fail the fourth.
        FramePainter painter(canvas.renderer());
        OverlayState overlays;
        overlays.viewTurnsWithPlayer = c.chaseView;
        overlays.mapNorthUp = c.keyN;
        painter.Paint(engine, overlays, player);
        SDL_RenderPresent(canvas.renderer());
        EXPECT_EQ(NorthMarks(canvas.surface()) > 0, c.turns) << "the north mark shows only on a turning map";
    }
}

}  // namespace
}  // namespace citydrive
