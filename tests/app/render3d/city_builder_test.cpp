// The still city's mesh: what the paint on the roads does at junctions, and which faces it leaves out.
#include "app/render3d/city_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "app/render3d/scene_reader.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace citydrive::testing {
namespace {

// Builds the city mesh from small hand-made scenes and from the shipped City scene, then checks
// its triangles: no face looks down, roofs and ground are closed, hidden ground is left out and
// line paint stops at junctions. CityBuilder::Build fills the mesh and sets casters, an offset
// into the indices: roofs are looked for before it, ground and line paint from it on. Build
// therefore has to run before any helper that takes casters. The helpers treat x and z as the plan
// and y as height.
struct Area {
    float x0, x1, z0, z1;
};

// Yaw is rounded to quarter turns, and an odd number of them swaps the sides: a 200 by 12 road at
// 90 or 270 degrees spans 12 along x and 200 along z, while at 180 it keeps 200 by 12.
Area ExtentOf(const GroundPiece& g) {
    const bool turned = std::lround(std::abs(g.yawDegrees) / 90.0f) % 2 == 1;
    const float w = turned ? g.size.y : g.size.x, l = turned ? g.size.x : g.size.y;
    return {g.center.x - w * 0.5f, g.center.x + w * 0.5f, g.center.z - l * 0.5f, g.center.z + l * 0.5f};
}

/// Where a road along x and a road along z overlap.
std::vector<Area> Junctions(const FrameScene& scene) {
    std::vector<Area> out;
    for (const GroundPiece& a : scene.ground)
        for (const GroundPiece& b : scene.ground) {
            if (a.kind != GroundKind::Road || b.kind != GroundKind::Road) continue;
            const Area p = ExtentOf(a), q = ExtentOf(b);
            // The two tests are exact opposites, so a square piece counts as along x only and a
            // crossing pair is taken once, as (a, b) and not again as (b, a).
            if (p.x1 - p.x0 < p.z1 - p.z0 || q.x1 - q.x0 >= q.z1 - q.z0) continue;  // a along x, b along z
            const Area j{std::max(p.x0, q.x0), std::min(p.x1, q.x1), std::max(p.z0, q.z0),
                         std::min(p.z1, q.z1)};
            // Strict comparison: roads that only touch at an edge make no junction. A 200 by 12
            // road crossing a 12 by 200 one at the origin gives the square from -6 to 6 both ways.
            if (j.x0 < j.x1 && j.z0 < j.z1) out.push_back(j);
        }
    return out;
}

/// Triangles of the scene's own road lines (the paint that lies at their height) reaching into a junction,
/// and how many such triangles there are at all.
std::pair<int, int> LinePaintInJunctions(const FrameScene& scene) {
    MeshBuilder mesh;
    std::vector<SignPlace> signs;
    size_t casters = 0;
    CityBuilder::Build(scene, mesh, signs, casters);
    const std::vector<Area> junctions = Junctions(scene);
    const float lineHeight = CityBuilder::kRoadTop + 0.012f;
    int inside = 0, lines = 0;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = casters; i + 2 < idx.size(); i += 3) {
        const MeshVertex* corner[3] = {&v[idx[i]], &v[idx[i + 1]], &v[idx[i + 2]]};
        // Line paint is told from other ground only by its height, read at the first corner. If
        // the height the builder lays lines at changes, lineHeight has to follow, or lines stays 0
        // and the callers' check on it fails.
        if (std::abs(corner[0]->position[1] - lineHeight) > 1e-4f) continue;
        ++lines;
        // Starts inside out, so the first corner sets all four bounds.
        Area box{1e9f, -1e9f, 1e9f, -1e9f};
        for (const MeshVertex* c : corner) {
            box.x0 = std::min(box.x0, c->position[0]);
            box.x1 = std::max(box.x1, c->position[0]);
            box.z0 = std::min(box.z0, c->position[2]);
            box.z1 = std::max(box.z1, c->position[2]);
        }
        // Adds one for each junction the triangle's bounds reach into, so a triangle can count
        // more than once; the caller only asks for 0. Paint ending exactly on a junction's edge
        // does not count.
        for (const Area& j : junctions)
            inside += box.x0 < j.x1 && box.x1 > j.x0 && box.z0 < j.z1 && box.z1 > j.z0;
    }
    return {inside, lines};
}

// The plan's second coordinate becomes z: centre.y goes to center.z and size.y is the extent along
// z. Fields not set here keep their defaults, and a test changes them afterwards.
GroundPiece Piece(GroundKind kind, Vec2 centre, Vec2 size, Color color) {
    GroundPiece g;
    g.kind = kind;
    g.center = {centre.x, 0, centre.y};
    g.size = size;
    g.color = color;
    return g;
}

// EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand in
// a function that returns one. A failed load is reported and the function carries on, so each test
// has to check for itself that the city has what it needs.
FrameScene ShippedCity() {
    Engine engine;
    EXPECT_TRUE(engine.sceneManager().LoadScene("City"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    engine.StepFrames(2);
    FrameScene city;
    SceneReader().Read(engine, city);
    return city;
}

TEST(CityBuilder, NoFaceLooksDownwardsYetEveryBuildingIsClosedOnTopOnAFixtureAndInTheShippedCity) {
    // Everything stands on the ground or on a building and no camera goes below the ground: an underside
    // would only cost the driver its vertices and its share of the shadow map.
    FrameScene fixture;
    BuildingPiece block;
    block.center = {0, 0, 0};
    block.size = {12, 16, 10};
    block.color = {0.7f, 0.6f, 0.5f, 1};
    BuildingPiece wall = block;
    wall.center = {30, 0, 0};
    wall.size = {20, 2, 0.4f};
    wall.wall = true;
    fixture.buildings = {block, wall};
    GroundPiece pond = Piece(GroundKind::Water, {0, 30}, {8, 8}, {0.2f, 0.4f, 0.8f, 1});
    pond.circle = true;
    fixture.ground = {pond, Piece(GroundKind::Pavement, {0, -30}, {10, 6}, {0.6f, 0.6f, 0.6f, 1})};

    const FrameScene city = ShippedCity();
    // Without buildings the roof loop below would run zero times for the city and pass without
    // checking anything.
    ASSERT_FALSE(city.buildings.empty());
    for (const auto& [name, scene] : {std::pair<const char*, const FrameScene*>{"the fixture", &fixture},
                                      std::pair<const char*, const FrameScene*>{"the shipped city", &city}}) {
        MeshBuilder mesh;
        std::vector<SignPlace> signs;
        size_t casters = 0;
        CityBuilder::Build(*scene, mesh, signs, casters);
        const auto& v = mesh.vertices();
        const auto& idx = mesh.indices();
        int down = 0;
        // Normal components are scaled up from unit length, so -64 is a slope limit and not an
        // impossible value. The whole index list is walked, casters and ground alike.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) down += v[idx[i]].normal[1] < -64;
        EXPECT_EQ(down, 0) << name;
        // Over the middle of every building's roof some face looks up, at its height or higher.
        for (const BuildingPiece& b : scene->buildings) {
            bool closed = false;
            for (size_t i = 0; i + 2 < casters && !closed; i += 3) {
                const MeshVertex& a = v[idx[i]];
                // The height is compared with size.y alone, as the buildings stand at y = 0. The
                // 16 high block needs an up-facing triangle at 15.999 or above, the 2 high wall
                // one at 1.999.
                if (a.normal[1] < 120 || a.position[1] < b.size.y - 1e-3f) continue;
                float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
                for (int k = 0; k < 3; ++k) {
                    x0 = std::min(x0, v[idx[i + k]].position[0]);
                    x1 = std::max(x1, v[idx[i + k]].position[0]);
                    z0 = std::min(z0, v[idx[i + k]].position[2]);
                    z1 = std::max(z1, v[idx[i + k]].position[2]);
                }
                // Tests the triangle's bounds, not the triangle: when a flat rectangular roof is
                // split along its diagonal, both halves have bounds that hold the centre.
                closed = x0 <= b.center.x && b.center.x <= x1 && z0 <= b.center.z && b.center.z <= z1;
            }
            EXPECT_TRUE(closed) << name << ": the building at " << b.center.x << ", " << b.center.z;
        }
    }
}

/// Up-facing triangles of the ground (after the casters) at or below `maxHeight`, as corner triples.
std::vector<std::array<Vec3, 3>> GroundTops(const MeshBuilder& mesh, size_t casters, float maxHeight) {
    std::vector<std::array<Vec3, 3>> out;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t i = casters; i + 2 < idx.size(); i += 3) {
        // Normal and height are read from the first corner only, which is enough for flat, level
        // faces.
        if (v[idx[i]].normal[1] < 120 || v[idx[i]].position[1] > maxHeight) continue;
        std::array<Vec3, 3> t;
        for (int k = 0; k < 3; ++k)
            t[k] = {v[idx[i + k]].position[0], v[idx[i + k]].position[1], v[idx[i + k]].position[2]};
        out.push_back(t);
    }
    return out;
}

// Each side() is a cross product in plan, and the point is inside when all three agree in sign,
// whichever way the triangle winds. For corners (0, 0), (4, 0), (0, 4) the point (1, 1) gives 4,
// 8, 4 and is held; (5, 1) gives 4, -8, 20 and is not. Zero counts as inside, so a point on the
// edge two triangles share is no hole.
bool Holds(const std::array<Vec3, 3>& t, float x, float z) {
    auto side = [&](const Vec3& a, const Vec3& b) {
        return (b.x - a.x) * (z - a.z) - (b.z - a.z) * (x - a.x);
    };
    const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
    return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

TEST(CityBuilder, GroundHiddenUnderOtherPiecesIsLeftOutWithoutOpeningAHoleOnAFixtureAndInTheShippedCity) {
    // The land under a pavement block is never seen: only the land round it is made; nor is the pavement
    // under a lawn that lies on it (not in line with the pavement's own cells).
    FrameScene fixture;
    fixture.ground = {Piece(GroundKind::Ground, {0, 0}, {400, 400}, {0.4f, 0.5f, 0.3f, 1}),
                      Piece(GroundKind::Pavement, {0, 0}, {162, 162}, {0.6f, 0.6f, 0.6f, 1})};
    fixture.ground[1].order = 1;
    fixture.ground.push_back(Piece(GroundKind::Grass, {10, 10}, {100, 100}, {0.3f, 0.6f, 0.3f, 1}));
    MeshBuilder mesh;
    std::vector<SignPlace> signs;
    size_t casters = 0;
    CityBuilder::Build(fixture, mesh, signs, casters);
    int landUnderBlock = 0, land = 0, pavementUnderLawn = 0, pavement = 0;
    for (const auto& t : GroundTops(mesh, casters, CityBuilder::kPavementTop + 0.001f)) {
        const Vec3 middle = (t[0] + t[1] + t[2]) / 3.0f;
        if (middle.y < 0) {
            ++land;
            // The block reaches 81 from the origin; the limit of 70 leaves a margin for land that
            // runs a little way under its rim.
            landUnderBlock += std::abs(middle.x) < 70 && std::abs(middle.z) < 70;
        } else if (std::abs(middle.y - CityBuilder::kPavementTop) < 1e-4f) {
            ++pavement;
            // The lawn covers -40 to 60 on both axes. Taking 48 of its half size of 50 about its
            // centre leaves a margin of 2 at the edge.
            pavementUnderLawn += std::abs(middle.x - 10) < 48 && std::abs(middle.z - 10) < 48;
        }
    }
    // The counts of all land and all pavement guard the zeros: with no such triangles made,
    // nothing could lie hidden either.
    EXPECT_GT(land, 0);
    EXPECT_EQ(landUnderBlock, 0);
    EXPECT_GT(pavement, 0);
    EXPECT_EQ(pavementUnderLawn, 0);

    // Wherever the ground is, seen from above some face of it (at any layer) is there: no hole anywhere.
    const FrameScene city = ShippedCity();
    for (const auto& [name, scene] : {std::pair<const char*, const FrameScene*>{"the fixture", &fixture},
                                      std::pair<const char*, const FrameScene*>{"the shipped city", &city}}) {
        MeshBuilder built;
        CityBuilder::Build(*scene, built, signs, casters);
        const auto tops = GroundTops(built, casters, 1.0f);
        // Triangles in buckets of 20 m by their bounds.
        constexpr float kBucket = 20.0f;
        std::map<std::pair<int, int>, std::vector<size_t>> buckets;
        for (size_t i = 0; i < tops.size(); ++i) {
            float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
            for (const Vec3& p : tops[i]) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), z0 = std::min(z0, p.z),
                z1 = std::max(z1, p.z);
            }
            // A triangle goes into every bucket its bounds touch, so a probe has to look in one
            // only. Floor matters below zero: bounds from -25 to 5 fill buckets -2 to 0, while a
            // bare cast would start at -1.
            for (int bx = static_cast<int>(std::floor(x0 / kBucket));
                 bx <= static_cast<int>(std::floor(x1 / kBucket)); ++bx)
                for (int bz = static_cast<int>(std::floor(z0 / kBucket));
                     bz <= static_cast<int>(std::floor(z1 / kBucket)); ++bz)
                    buckets[{bx, bz}].push_back(i);
        }
        const GroundPiece* under = nullptr;
        for (const GroundPiece& g : scene->ground)
            if (g.kind == GroundKind::Ground) under = &g;
        // The probe loops read the land's centre and size through this pointer, so a scene without
        // a Ground piece has to stop here.
        ASSERT_NE(under, nullptr) << name;
        int holes = 0, probes = 0;
        // The uneven start and step keep probes from lining up with the pieces' edges. The
        // fixture's 400 m land gets 129 probes each way, 16641 in all.
        for (float x = under->center.x - under->size.x * 0.5f + 0.37f;
             x < under->center.x + under->size.x * 0.5f; x += 3.1f)
            for (float z = under->center.z - under->size.y * 0.5f + 0.53f;
                 z < under->center.z + under->size.y * 0.5f; z += 3.1f) {
                ++probes;
                // Indexing the map makes an empty bucket where no triangle lies; none_of is true
                // for an empty range, so such a probe counts as a hole.
                const auto& near = buckets[{static_cast<int>(std::floor(x / kBucket)),
                                            static_cast<int>(std::floor(z / kBucket))}];
                holes +=
                    std::none_of(near.begin(), near.end(), [&](size_t i) { return Holds(tops[i], x, z); });
            }
        EXPECT_GT(probes, 1000) << name;
        EXPECT_EQ(holes, 0) << name;
    }
}

TEST(CityBuilder, LinesAlongARoadStopAtEveryJunctionOnAFixtureAndInTheShippedCity) {
    // A cross of two roads, each with a centre line its whole length.
    FrameScene cross;
    constexpr Color kAsphalt{0.22f, 0.22f, 0.25f, 1}, kYellow{0.95f, 0.8f, 0.2f, 1};
    // The roads cross in the square from -6 to 6, and both lines run from -95 to 95 straight
    // through it, so lines left uncut would be counted inside.
    cross.ground = {Piece(GroundKind::Road, {0, 0}, {200, 12}, kAsphalt),
                    Piece(GroundKind::Road, {0, 0}, {12, 200}, kAsphalt),
                    Piece(GroundKind::Marking, {0, 0}, {190, 0.3f}, kYellow),
                    Piece(GroundKind::Marking, {0, 0}, {0.3f, 190}, kYellow)};

    const FrameScene city = ShippedCity();
    ASSERT_FALSE(Junctions(city).empty());

    for (const auto& [name, scene] : {std::pair<const char*, const FrameScene*>{"a cross", &cross},
                                      std::pair<const char*, const FrameScene*>{"the shipped city", &city}}) {
        const auto [inside, lines] = LinePaintInJunctions(*scene);
        // Shows that paint was found at the expected height; otherwise the zero below would prove
        // nothing.
        EXPECT_GT(lines, 0) << name << ": the lines are drawn";
        EXPECT_EQ(inside, 0) << name << ": line paint runs into a junction";
    }
}

}  // namespace
}  // namespace citydrive::testing
