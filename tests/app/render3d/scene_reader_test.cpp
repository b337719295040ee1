// The scene reader keeps what it sorted the scene's components into between frames: whatever changes in
// the scene after the first frame must read as a reader new to the scene reads it.
#include "app/render3d/scene_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_manager.h"
#include "kit/car_components.h"
#include "kit/lane_node.h"
#include "kit/traffic_light.h"
#include "world/pedestrian_controller.h"

namespace citydrive::testing {
namespace {

// The Fields overloads turn an item into a tuple of references, so two items compare member by
// member with one `!=`. A member left out of the tie is not compared, so one added to an item has
// to be added here before these tests notice it. The references point into the argument, which
// must outlive the tuple.
auto Fields(const GroundPiece& g) {
    return std::tie(g.kind, g.center, g.size, g.yawDegrees, g.color, g.order, g.label, g.circle);
}
auto Fields(const BuildingPiece& b) {
    return std::tie(b.center, b.size, b.yawDegrees, b.color, b.label, b.wall);
}
// `id` is compared as it stands, which works because both readings come from the same running
// engine. Readings of two separate engines would differ here even if all else matched, so the seed
// test further down compares paints and looks instead.
auto Fields(const VehicleItem& v) {
    return std::tie(v.kind, v.id, v.look, v.pose, v.size, v.paint, v.steerDegrees, v.forwardSpeed, v.braking,
                    v.skidding, v.siren, v.ridden, v.label);
}
auto Fields(const FigureItem& f) {
    return std::tie(f.id, f.look, f.position, f.yawDegrees, f.clothes, f.pose, f.scale);
}
auto Fields(const PropItem& p) {
    return std::tie(p.kind, p.position, p.size, p.height, p.yawDegrees, p.color, p.label, p.round,
                    p.facesCamera);
}
auto Fields(const ParticleItem& p) {
    return std::tie(p.position, p.size, p.color);
}
auto Fields(const SignalItem& s) {
    return std::tie(s.position, s.yawDegrees, s.lamp);
}

// The element type picks the Fields overload, so a new kind of list needs its own overload first.
// Items are matched by position: the same items in another order count as a difference.
template <class T>
void CompareList(const char* name, const std::vector<T>& a, const std::vector<T>& b,
                 std::ostringstream& out) {
    // Lists of unequal length are reported by their counts, such as "props: 3 against 4; ", and
    // left there. This also keeps `b[i]` below within range.
    if (a.size() != b.size()) {
        out << name << ": " << a.size() << " against " << b.size() << "; ";
        return;
    }
    for (size_t i = 0; i < a.size(); ++i)
        if (Fields(a[i]) != Fields(b[i])) {
            // The first differing item ends the list, which keeps the message short when one
            // change shifts all that follows.
            out << name << " #" << i << " differs; ";
            return;
        }
}

/// What two readings disagree on ("" when nothing).
std::string Differences(const FrameScene& a, const FrameScene& b) {
    std::ostringstream out;
    CompareList("ground", a.ground, b.ground, out);
    CompareList("buildings", a.buildings, b.buildings, out);
    CompareList("vehicles", a.vehicles, b.vehicles, out);
    CompareList("figures", a.figures, b.figures, out);
    CompareList("props", a.props, b.props, out);
    CompareList("particles", a.particles, b.particles, out);
    CompareList("signals", a.signals, b.signals, out);
    // The still part's sources and key must agree as well. A long-used reader and a brand-new one
    // are held to the same key, so it must not depend on how often a reader has read.
    if (a.stillSources != b.stillSources) out << "still sources; ";
    if (a.stillKey != b.stillKey) out << "still key; ";
    return out.str();
}

// Gives `o` a Renderer and returns it, so that a caller can hold on to it, as Town does with the
// walker's clothes.
Renderer& Look(GameObject& o, Vec2 size, Color color, int layer, const char* shape = "box") {
    Renderer& r = o.AddComponent<Renderer>();
    r.size = size;
    r.color = color;
    r.layer = layer;
    r.shape = shape;
    return r;
}

/// A street with a house, a crate, a car, a parked box, a walker and a traffic light.
struct Town {
    Town() {
        Scene& scene = engine.activeScene();
        scene.CreateObject("Camera").AddComponent<Camera>().viewHeight = 40;
        streets = &scene.CreateObject("Streets");
        // The road hangs under `streets`, so a case can move it through its parent while its own
        // local transform stays untouched.
        road = &scene.CreateObject("Road", &streets->transform());
        Look(*road, {60, 10}, {0.3f, 0.3f, 0.32f, 1}, 1);
        house = &scene.CreateObject("House");
        house->transform().SetPosition({0, 0, 15});
        Look(*house, {8, 8}, {0.8f, 0.7f, 0.6f, 1}, 2);
        house->AddComponent<BoxCollider>().size = {8, 6, 8};
        crate = &scene.CreateObject("Crate");
        crate->transform().SetPosition({6, 0, 6});
        Look(*crate, {1, 1}, {0.6f, 0.4f, 0.2f, 1}, 2);
        crate->AddComponent<BoxCollider>().size = {1, 1, 1};
        car = &scene.CreateObject("Car");
        car->transform().SetPosition({-8, 0, 0});
        Look(*car, {2, 4.4f}, {0.9f, 0.1f, 0.1f, 1}, 3);
        car->AddComponent<CarComponents>();
        Look(scene.CreateObject("Roof", &car->transform()), {1.6f, 2}, {0.2f, 0.2f, 0.2f, 1}, 3);
        // Unlike the car above, this box has no CarComponents. Its child starts with the plain
        // name "Top", and a case below expects a mere renaming to change the reading.
        GameObject& parked = scene.CreateObject("Parked");
        parked.transform().SetPosition({12, 0, -6});
        Look(parked, {2, 4.5f}, {0.1f, 0.6f, 0.3f, 1}, 3);
        top = &scene.CreateObject("Top", &parked.transform());
        Look(*top, {1.8f, 2.2f}, {0.1f, 0.1f, 0.1f, 1}, 3);
        walker = &scene.CreateObject("Walker");
        walker->transform().SetPosition({4, 0, -4});
        walker->AddComponent<PedestrianController>();
        mesh = &scene.CreateObject("Mesh", &walker->transform());
        clothes = &Look(*mesh, {0.6f, 0.6f}, {0.1f, 0.5f, 0.9f, 1}, 3, "circle");
        light = &scene.CreateObject("Light");
        light->transform().SetPosition({25, 0, 0});
        // The stop is made and remembered inside the same expression. Its lane node points at the
        // light's TrafficLight, and this link is what the cases that hide or switch off the stop
        // act on.
        LaneNode& exit = (stop = &scene.CreateObject("Stop"))->AddComponent<LaneNode>();
        stop->transform().SetPosition({15, 0, -2});
        exit.junction = &light->AddComponent<TrafficLight>();
        // The town runs two frames before a reader sees it, so that what settles at the start is
        // not taken for the effect of a change.
        engine.StepFrames(2);
    }
    // The pointers below refer to objects in this engine's scene and are good only while the town
    // lives. A case that destroys an object leaves its pointer dangling, so it must not use it
    // again.
    Engine engine;
    GameObject *streets, *road, *house, *crate, *car, *top, *walker, *mesh, *light, *stop;
    Renderer* clothes;
};

TEST(SceneReader, WhatChangesAfterTheFirstFrameReadsAsANewReaderReadsIt) {
    struct Change {
        const char* what;
        std::function<void(Town&)> apply;
    };
    const Change changes[] = {
        {"a crate added",
         [](Town& t) {
             GameObject& o = t.engine.activeScene().CreateObject("Crate2");
             o.transform().SetPosition({-3, 0, 8});
             Look(o, {1, 2}, {0.2f, 0.6f, 0.2f, 1}, 2);
         }},
        {"the crate destroyed", [](Town& t) { t.engine.Destroy(*t.crate); }},
        {"the crate hidden", [](Town& t) { t.crate->SetActive(false); }},
        {"the crate's renderer switched off",
         [](Town& t) { t.crate->GetComponent<Renderer>()->SetEnabled(false); }},
        {"the crate loaded on the car", [](Town& t) { t.crate->transform().SetParent(&t.car->transform()); }},
        {"the crate scaled up into a building",
         [](Town& t) {
             // Only the height grows: the crate keeps its 1 by 1 footprint.
             t.crate->transform().SetLocalScale({1, 4, 1});
         }},
        {"the walker's mesh dropped", [](Town& t) { t.mesh->transform().SetParent(nullptr); }},
        {"the walker's clothes recoloured",
         [](Town& t) {
             t.clothes->color = {0.9f, 0.9f, 0.1f, 1};
         }},
        {"the walker waving",
         [](Town& t) { t.walker->GetComponent<PedestrianController>()->currentAnimtion = "wave"; }},
        {"the parked box's top named its cabin", [](Town& t) { t.top->SetName("Cabin"); }},
        {"the car destroyed", [](Town& t) { t.engine.Destroy(*t.car); }},
        {"the car moved",
         [](Town& t) {
             t.car->transform().SetPosition({-8, 0, 20});
         }},
        {"the house moved",
         [](Town& t) {
             t.house->transform().SetPosition({3, 0, 18});
         }},
        {"the house's collider switched off",
         [](Town& t) { t.house->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"the walker's mesh hidden", [](Town& t) { t.mesh->SetActive(false); }},
        {"the house given a body", [](Town& t) { t.house->AddComponent<Rigidbody>().isKinematic = true; }},
        {"the light moved",
         [](Town& t) {
             t.light->transform().SetPosition({25, 0, 30});
         }},
        {"the light's stop hidden", [](Town& t) { t.stop->SetActive(false); }},
        {"the light's stop switched off and a moment later",
         [](Town& t) {
             // Nothing is read during these 600 frames, so the kept reader has to catch up with
             // all that happened in them in a single read.
             t.stop->GetComponent<LaneNode>()->SetEnabled(false);
             t.engine.StepFrames(600);
         }},
        {"the streets moved",
         [](Town& t) {
             t.streets->transform().SetPosition({0, 0, -5});
         }},
        {"the road's colour changed and a road added",
         [](Town& t) {
             // A changed value and a new object arrive between the same two reads. The new lane
             // takes the road's old colour, so the two pieces cannot pass for one another.
             t.road->GetComponent<Renderer>()->color = {0.5f, 0.5f, 0.5f, 1};
             Look(t.engine.activeScene().CreateObject("Lane"), {4, 60}, {0.3f, 0.3f, 0.32f, 1}, 1);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // A new town and reader for each case, so no change carries over into the next one.
        Town town;
        SceneReader reader;
        FrameScene kept, before;
        // `before` stays as the picture of the untouched town. Filling it is walk 1, the first
        // fill of `kept` is walk 2, and the second fill of `kept` adds none, which gives the 2
        // expected below.
        reader.Read(town.engine, before);
        reader.Read(town.engine, kept);
        reader.Read(town.engine, kept);
        // The first read of a new FrameScene walks; one read each frame after that does not.
        EXPECT_EQ(reader.walks(), 2);
        change.apply(town);
        // One frame lets the change take effect. Both readers then read without another step
        // between them, so a difference can come only from the readers.
        town.engine.StepFrames(1);
        reader.Read(town.engine, kept);
        FrameScene fresh;
        SceneReader().Read(town.engine, fresh);
        EXPECT_EQ(Differences(kept, fresh), "");
        // Without this check, a change that neither reader notices would pass the comparison
        // above.
        EXPECT_NE(Differences(kept, before), "") << "the change shows";
    }
}

// The shipped city in play: traffic comes and goes, bodies switch on and off, lights change. Every frame
// the kept reading matches a walk over the whole scene.
TEST(SceneReader, TheShippedCityInPlayReadsAsAWalkOverEveryComponentEachFrame) {
    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    // `walking` is handed a new FrameScene in each frame, which makes it walk each time; `reader`
    // fills the same `kept` throughout.
    SceneReader reader, walking;
    FrameScene kept;
    int frames = 0, vehicles = 0;
    for (int i = 0; i < 900; ++i) {
        engine.StepFrames(1);
        reader.Read(engine, kept);
        FrameScene fresh;
        walking.Read(engine, fresh);
        const std::string differences = Differences(kept, fresh);
        // Stops at the first frame that disagrees, which is the one worth looking into.
        ASSERT_EQ(differences, "") << "frame " << i;
        ++frames;
        // The peak is kept, not the last count, because vehicles also leave.
        vehicles = std::max(vehicles, static_cast<int>(kept.vehicles.size()));
    }
    // With 900 frames this allows at most 449 walks. A reader that walked each time would match
    // trivially and prove nothing about what it keeps.
    EXPECT_LT(reader.walks(), frames / 2) << "the kept reading is walked anew only when the scene changes";
    EXPECT_GT(vehicles, 20) << "traffic came";
}

/// A row of traffic cars (the scene's traffic colour, which the reader paints over) and walkers, in an
/// engine seeded with `seed`.
struct TrafficRow {
    static constexpr int kPairs = 8;
    explicit TrafficRow(uint32_t seed) {
        // Seeded before the first object is made, so that whatever the set-up draws from this
        // generator follows the seed.
        engine.random().Seed(seed);
        Scene& scene = engine.activeScene();
        scene.CreateObject("Camera").AddComponent<Camera>().viewHeight = 60;
        for (int i = 0; i < kPairs; ++i) {
            GameObject& car = scene.CreateObject("Traffic car");
            // Cars stand 5 apart from x = -20 (i = 0) to x = 15 (i = 7), with a walker 6 further
            // along z from each.
            car.transform().SetPosition({-20.0f + 5.0f * static_cast<float>(i), 0, 0});
            Look(car, {2, 4.4f}, {0.45f, 0.55f, 0.7f, 1}, 3);
            car.AddComponent<CarComponents>();
            GameObject& walker = scene.CreateObject("Walker");
            walker.transform().SetPosition({-20.0f + 5.0f * static_cast<float>(i), 0, 6});
            walker.AddComponent<PedestrianController>();
            Look(scene.CreateObject("Mesh", &walker.transform()), {0.6f, 0.6f}, {0.1f, 0.5f, 0.9f, 1}, 3,
                 "circle");
        }
        engine.StepFrames(2);
        SceneReader reader;
        reader.Read(engine, frame);
    }
    // The engine stays alive beside the frame read from it. Two rows therefore hold their objects
    // in memory at the same time and cannot reuse each other's addresses.
    Engine engine;
    FrameScene frame;
};

// Paints as text, in the order the vehicles were read, so they can be compared as lists and
// counted in a set. Alpha is left out.
std::vector<std::string> Paints(const FrameScene& frame) {
    std::vector<std::string> out;
    for (const VehicleItem& v : frame.vehicles) {
        std::ostringstream paint;
        paint << v.paint.r << " " << v.paint.g << " " << v.paint.b;
        out.push_back(paint.str());
    }
    return out;
}
std::vector<uint32_t> FigureLooks(const FrameScene& frame) {
    std::vector<uint32_t> out;
    for (const FigureItem& f : frame.figures) out.push_back(f.look);
    return out;
}

TEST(SceneReader, TrafficPaintAndFigureLooksFollowTheSeedAndNotWhereTheObjectsLieInMemory) {
    // Two copies of one game alive side by side: every object of the second lies elsewhere in memory.
    const TrafficRow first(7), second(7), otherSeed(8);
    // Both lists must be full first, since two empty lists would count as equal below.
    ASSERT_EQ(first.frame.vehicles.size(), static_cast<size_t>(TrafficRow::kPairs));
    ASSERT_EQ(first.frame.figures.size(), static_cast<size_t>(TrafficRow::kPairs));
    EXPECT_EQ(Paints(first.frame), Paints(second.frame));
    EXPECT_EQ(FigureLooks(first.frame), FigureLooks(second.frame));
    // The lists are compared whole, so one walker with another look is enough.
    EXPECT_NE(FigureLooks(first.frame), FigureLooks(otherSeed.frame)) << "another seed, other looks";
    // Traffic is painted in more than one colour.
    const std::vector<std::string> paints = Paints(first.frame);
    // Eight cars must show at least three different paints.
    EXPECT_GT(std::set<std::string>(paints.begin(), paints.end()).size(), 2u);
}

// Serials are checked relative to A's, so the number a scene starts from does not matter: if A has
// n, B has n + 1 and the detached template n + 2. Detached objects use up a serial from the same
// count.
TEST(GameObject, SerialsCountTheObjectsASceneMadeInOrder) {
    Engine engine;
    Scene& scene = engine.activeScene();
    const uint64_t before = scene.CreateObject("A").serial();
    GameObject& b = scene.CreateObject("B");
    GameObject& kept = scene.CreateDetachedObject("Template");
    EXPECT_EQ(b.serial(), before + 1);
    EXPECT_EQ(kept.serial(), before + 2);
}

}  // namespace
}  // namespace citydrive::testing
