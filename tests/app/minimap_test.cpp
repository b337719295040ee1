// The maps: the corner map zooms out with speed, and the way they draw to a goal runs along the City's
// streets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/map_places.h"
#include "app/minimap_painter.h"
#include "app/minimap_route.h"
#include "engine/engine.h"
#include "engine/models/renderer.h"
#include "engine/scene_loader.h"
#include "engine/scene_manager.h"
#include "shop/showroom_trigger_enter.h"

namespace citydrive {
namespace {

// Each case pairs a speed with the width of the world the map should show. The slope is 3 units
// per km/h, so 50 km/h adds 150 and 100 km/h adds 300. The two end cases hold the limits:
// reversing at -10 km/h gives the same span as standing still, and 300 km/h gives kMaxSpan, not
// the 900 extra that the slope alone would add.
TEST(MinimapZoom, ZoomsOutWithSpeedUpToItsWidestSpan) {
    struct Case {
        float kmh, span;
    };
    const Case cases[] = {{-10.0f, MinimapPainter::kWorldSpan},
                          {0.0f, MinimapPainter::kWorldSpan},
                          {50.0f, MinimapPainter::kWorldSpan + 150.0f},
                          {100.0f, MinimapPainter::kWorldSpan + 300.0f},
                          {300.0f, MinimapPainter::kMaxSpan}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MinimapPainter::SpanAt(c.kmh), c.span) << c.kmh << " km/h";
}

TEST(MinimapRouteInTheCity, RunsAlongTheStreetsToTheGoalAcrossTheCity) {
    Engine engine;
    engine.log().SetEcho(false);
    SceneLoadResult loaded = SceneLoader::LoadFile(engine, CITYDRIVE_ASSETS_DIR "/scenes/City.json");
    ASSERT_TRUE(loaded.ok()) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    engine.ChangeScene(std::move(loaded.scene));
    Scene& city = engine.activeScene();
    // Neither 2 nor -2 is one of the street lines listed below, so the route has to lead from open
    // ground to the grid first.
    const Vec3 start{2, 0, -2};  // the car park in the centre
    const Vec3 goal = city.FindById("taxiLevel5Destination")->transform().position();  // in the park
    MinimapRoute route;
    const std::vector<Vec3> points = route.To(city, start, goal);
    // At least two intersections and the goal, so the checks on neighbouring points below have a
    // pair to work on.
    ASSERT_GE(points.size(), 3u);
    EXPECT_EQ(points.back(), goal);
    // Every point but the goal is an intersection: on two street lines at once.
    const float lines[] = {-612, -468, -324, -180, -108, -36, 36, 108, 180, 324, 468, 612};
    const auto onLine = [&](float v) {
        return std::any_of(std::begin(lines), std::end(lines),
                           [v](float l) { return std::fabs(v - l) < 0.01f; });
    };
    float length = 0.0f;
    Vec3 last = start;
    // The goal is left out of the loop because it lies in the park and not on a street. The length
    // starts at `start`, so the leg to the first intersection counts too.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_TRUE(onLine(points[i].x) && onLine(points[i].z)) << points[i].x << ", " << points[i].z;
        // Consecutive intersections lie on one street.
        if (i > 0) {
            // The comparison is exact, unlike the 0.01 tolerance above: two intersections of one
            // street must share the very same coordinate.
            EXPECT_TRUE(points[i].x == points[i - 1].x || points[i].z == points[i - 1].z);
        }
        length += StreetGraph::Distance(last, points[i]);
        last = points[i];
    }
    length += StreetGraph::Distance(last, goal);
    const float straight = StreetGraph::Distance(start, goal);
    EXPECT_GE(length, straight);
    // The room between 1.414 and 1.5 is for the legs off the grid at both ends.
    EXPECT_LE(length, straight * 1.5f)
        << "a shortest way along a grid is at most sqrt 2 times the straight line";
    // The same way again while neither end moves much.
    EXPECT_EQ(route.To(city, start + Vec3{3, 0, 0}, goal), points);
}

// Matches by address, so two objects with the same name are never confused.
bool Lists(const MapPlaces& places, const GameObject& object) {
    return std::any_of(places.places().begin(), places.places().end(),
                       [&](const MapPlaces::Place& p) { return p.object == &object; });
}

TEST(MapPlaces, FollowAPlaceMadeOnAnObjectThatWasThereAndOneDestroyed) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    scene.CreateObject("Road").AddComponent<Renderer>().layer = MapPlaces::kRoadLayer;
    GameObject& door = scene.CreateObject("Door");
    engine.StepFrames(1);
    MapPlaces places;
    places.Refresh(engine);
    ASSERT_EQ(places.roads().size(), 1u);
    EXPECT_FALSE(Lists(places, door));
    door.AddComponent<ShowroomTriggerEnter>();  // no object more or less
    // The number of objects is the same as at the first refresh, so a refresh that looked only at
    // that number would miss the new place.
    places.Refresh(engine);
    EXPECT_TRUE(Lists(places, door));
    engine.Destroy(door);
    engine.StepFrames(1);
    places.Refresh(engine);
    EXPECT_FALSE(Lists(places, door));
}

TEST(MapPlaces, TheShippedCityLeavesOutAPlaceDestroyedAfterTheFirstFrame) {
    Engine engine;
    engine.log().SetEcho(false);
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
    engine.StepFrames(2);
    MapPlaces places;
    places.Refresh(engine);
    ShowroomTriggerEnter* entrance = engine.activeScene().FindObjectOfType<ShowroomTriggerEnter>();
    ASSERT_NE(entrance, nullptr);
    ASSERT_TRUE(Lists(places, entrance->gameObject()));
    // The object is taken from the component before the component is destroyed, because `entrance`
    // must not be followed afterwards.
    GameObject& showroomDoor = entrance->gameObject();
    engine.Destroy(*entrance);  // the component only: the object stays
    engine.StepFrames(1);
    places.Refresh(engine);
    EXPECT_FALSE(Lists(places, showroomDoor));
}

}  // namespace
}  // namespace citydrive
