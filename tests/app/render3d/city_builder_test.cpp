// The still city's mesh: what the paint on the roads does at junctions.
#include "app/render3d/city_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/render3d/scene_reader.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace citydrive::testing {
namespace {

struct Area {
    float x0, x1, z0, z1;
};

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
            if (p.x1 - p.x0 < p.z1 - p.z0 || q.x1 - q.x0 >= q.z1 - q.z0) continue;  // a along x, b along z
            const Area j{std::max(p.x0, q.x0), std::min(p.x1, q.x1), std::max(p.z0, q.z0),
                         std::min(p.z1, q.z1)};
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
        if (std::abs(corner[0]->position[1] - lineHeight) > 1e-4f) continue;
        ++lines;
        Area box{1e9f, -1e9f, 1e9f, -1e9f};
        for (const MeshVertex* c : corner) {
            box.x0 = std::min(box.x0, c->position[0]);
            box.x1 = std::max(box.x1, c->position[0]);
            box.z0 = std::min(box.z0, c->position[2]);
            box.z1 = std::max(box.z1, c->position[2]);
        }
        for (const Area& j : junctions)
            inside += box.x0 < j.x1 && box.x1 > j.x0 && box.z0 < j.z1 && box.z1 > j.z0;
    }
    return {inside, lines};
}

GroundPiece Piece(GroundKind kind, Vec2 centre, Vec2 size, Color color) {
    GroundPiece g;
    g.kind = kind;
    g.center = {centre.x, 0, centre.y};
    g.size = size;
    g.color = color;
    return g;
}

TEST(CityBuilder, LinesAlongARoadStopAtEveryJunctionOnAFixtureAndInTheShippedCity) {
    // A cross of two roads, each with a centre line its whole length.
    FrameScene cross;
    constexpr Color kAsphalt{0.22f, 0.22f, 0.25f, 1}, kYellow{0.95f, 0.8f, 0.2f, 1};
    cross.ground = {Piece(GroundKind::Road, {0, 0}, {200, 12}, kAsphalt),
                    Piece(GroundKind::Road, {0, 0}, {12, 200}, kAsphalt),
                    Piece(GroundKind::Marking, {0, 0}, {190, 0.3f}, kYellow),
                    Piece(GroundKind::Marking, {0, 0}, {0.3f, 190}, kYellow)};

    Engine engine;
    ASSERT_TRUE(engine.sceneManager().LoadScene("City"))
        << ::testing::PrintToString(engine.sceneManager().lastErrors());
    engine.StepFrames(2);
    FrameScene city;
    SceneReader().Read(engine, city);
    ASSERT_FALSE(Junctions(city).empty());

    for (const auto& [name, scene] : {std::pair<const char*, const FrameScene*>{"a cross", &cross},
                                      std::pair<const char*, const FrameScene*>{"the shipped city", &city}}) {
        const auto [inside, lines] = LinePaintInJunctions(*scene);
        EXPECT_GT(lines, 0) << name << ": the lines are drawn";
        EXPECT_EQ(inside, 0) << name << ": line paint runs into a junction";
    }
}

}  // namespace
}  // namespace citydrive::testing
