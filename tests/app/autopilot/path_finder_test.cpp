#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/autopilot/navigator.h"
#include "app/autopilot/path_finder.h"
#include "app/autopilot/street_graph.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "kit/lane_node.h"
#include "kit/traffic_light.h"

namespace citydrive {
namespace {

constexpr float kPitch = 10.0f;

/// A rows x columns grid of intersections `kPitch` apart, node "r_c" at (c·pitch, 0, r·pitch), every
/// neighbour joined except the pairs in `cut` (by node id).
StreetGraph Grid(int rows, int columns, const std::vector<std::pair<std::string, std::string>>& cut = {}) {
    StreetGraph g;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            g.AddNode(std::to_string(r) + "_" + std::to_string(c), {c * kPitch, 0.0f, r * kPitch});
    auto isCut = [&](const std::string& a, const std::string& b) {
        for (const auto& [x, y] : cut)
            if ((x == a && y == b) || (x == b && y == a)) return true;
        return false;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::string here = std::to_string(r) + "_" + std::to_string(c);
            for (const auto& [dr, dc] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (r + dr >= rows || c + dc >= columns) continue;
                const std::string there = std::to_string(r + dr) + "_" + std::to_string(c + dc);
                if (!isCut(here, there)) g.Join(*g.Find(here), *g.Find(there));
            }
        }
    }
    return g;
}

std::vector<std::string> Ids(const StreetGraph& g, const std::vector<int32_t>& path) {
    std::vector<std::string> out;
    for (int32_t i : path) out.push_back(g.node(i).id);
    return out;
}

TEST(PathFinderTest, FindsAShortestWayAroundMissingStreets) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> cut;
        std::string from, to;
        float length;  // of the way found; negative: no way
    };
    const Case cases[] = {
        {"straight along a row", {}, "0_0", "0_3", 30.0f},
        {"across the grid, any staircase is shortest", {}, "0_0", "3_3", 60.0f},
        {"a closed street makes the way go round its block", {{"0_1", "0_2"}}, "0_0", "0_3", 50.0f},
        {"two closed streets push it one row further", {{"0_1", "0_2"}, {"1_1", "1_2"}}, "0_0", "0_3", 70.0f},
        {"start and goal the same", {}, "2_2", "2_2", 0.0f},
        {"a corner cut off from the rest has no way", {{"3_3", "2_3"}, {"3_3", "3_2"}}, "0_0", "3_3", -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StreetGraph g = Grid(4, 4, c.cut);
        const std::vector<int32_t> path = PathFinder::FindPath(g, *g.Find(c.from), *g.Find(c.to));
        if (c.length < 0) {
            EXPECT_TRUE(path.empty()) << ::testing::PrintToString(Ids(g, path));
            continue;
        }
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(g.node(path.front()).id, c.from);
        EXPECT_EQ(g.node(path.back()).id, c.to);
        for (size_t i = 1; i < path.size(); ++i) {  // every step is along a street
            const auto& n = g.node(path[i - 1]).neighbours;
            EXPECT_NE(std::find(n.begin(), n.end(), path[i]), n.end())
                << "no street " << g.node(path[i - 1]).id << " - " << g.node(path[i]).id;
        }
        EXPECT_FLOAT_EQ(PathFinder::PathLength(g, path), c.length) << ::testing::PrintToString(Ids(g, path));
    }
}

TEST(PathFinderTest, ADelayedNodeIsGoneRoundWhenTheWayRoundCostsLess) {
    // Two rows: 0_0 - 0_1 - 0_2 along the bottom (20 m), or up, along the top row and down again (40 m).
    struct Case {
        float delay;  // of 0_1
        std::vector<std::string> way;
    };
    const Case cases[] = {
        {0.0f, {"0_0", "0_1", "0_2"}},
        {10.0f, {"0_0", "0_1", "0_2"}},
        {30.0f, {"0_0", "1_0", "1_1", "1_2", "0_2"}},
    };
    for (const Case& c : cases) {
        StreetGraph g;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 3; ++col) {
                const std::string id = std::to_string(r) + "_" + std::to_string(col);
                g.AddNode(id, {col * kPitch, 0.0f, r * kPitch}, id == "0_1" ? c.delay : 0.0f);
            }
        for (const auto& [a, b] : {std::pair{"0_0", "0_1"}, std::pair{"0_1", "0_2"}, std::pair{"0_0", "1_0"},
                                   std::pair{"1_0", "1_1"}, std::pair{"1_1", "1_2"}, std::pair{"1_2", "0_2"}})
            g.Join(*g.Find(a), *g.Find(b));
        EXPECT_EQ(Ids(g, PathFinder::FindPath(g, *g.Find("0_0"), *g.Find("0_2"))), c.way) << c.delay;
    }
}

TEST(PathFinderTest, IndicesOutsideTheGraphGiveNoWay) {
    const StreetGraph g = Grid(2, 2);
    EXPECT_TRUE(PathFinder::FindPath(g, -1, 0).empty());
    EXPECT_TRUE(PathFinder::FindPath(g, 0, 4).empty());
    EXPECT_TRUE(PathFinder::FindPath(StreetGraph{}, 0, 0).empty());
}

/// Cheapest way costs (length and the delay of every node entered) between every pair of nodes by
/// Floyd-Warshall, the reference for A*.
std::vector<std::vector<float>> AllPairs(const StreetGraph& g) {
    const size_t n = g.size();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::vector<float>> d(n, std::vector<float>(n, inf));
    for (size_t i = 0; i < n; ++i) {
        d[i][i] = 0.0f;
        for (int32_t j : g.node(static_cast<int32_t>(i)).neighbours)
            d[i][static_cast<size_t>(j)] =
                StreetGraph::Distance(g.node(static_cast<int32_t>(i)).position, g.node(j).position) +
                g.node(j).delay;
    }
    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    return d;
}

TEST(PathFinderTest, MatchesTheShortestWaysOfIrregularStreetMaps) {
    // Street maps with nodes scattered at random and streets of very different lengths, every other map with
    // delays on its nodes: the estimate is still never more than the way left, so every way found must be a
    // cheapest one.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(0.0f, 100.0f);
    for (int map = 0; map < 20; ++map) {
        StreetGraph g;
        for (int i = 0; i < 14; ++i) {
            const float delay = map % 2 == 1 && i % 3 == 0 ? place(random) : 0.0f;
            g.AddNode("n" + std::to_string(i), {place(random), 0.0f, place(random)}, delay);
        }
        std::uniform_int_distribution<int32_t> pick(0, 13);
        for (int e = 0; e < 24; ++e) g.Join(pick(random), pick(random));
        const auto reference = AllPairs(g);
        for (int32_t a = 0; a < 14; ++a) {
            for (int32_t b = 0; b < 14; ++b) {
                const std::vector<int32_t> path = PathFinder::FindPath(g, a, b);
                const float best = reference[static_cast<size_t>(a)][static_cast<size_t>(b)];
                if (std::isinf(best)) {
                    EXPECT_TRUE(path.empty()) << "map " << map << ": " << a << " -> " << b;
                } else {
                    ASSERT_FALSE(path.empty()) << "map " << map << ": " << a << " -> " << b;
                    EXPECT_NEAR(PathFinder::PathCost(g, path), best, 1e-3f)
                        << "map " << map << ": " << a << " -> " << b;
                }
            }
        }
    }
}

TEST(PathFinderTest, RoutesJoinAndLeaveTheStreetsWithoutTurningBack) {
    // One street east from A to C, then north to E: a single way between any two nodes.
    StreetGraph g;
    const Vec3 a{0, 0, 0}, b{10, 0, 0}, c{20, 0, 0}, d{20, 0, 10}, e{20, 0, 20};
    for (const Vec3& p : {a, b, c, d, e}) g.AddNode("n", p);
    for (int32_t i = 0; i < 4; ++i) g.Join(i, i + 1);
    struct Case {
        const char* what;
        Vec3 start, goal;
        std::vector<Vec3> route;
    };
    const Case cases[] = {
        {"from one node to another: every node after the start", a, e, {b, c, d, e}},
        {"a start just past a node skips it and drives on", {4, 0, 0}, d, {b, c, d}},
        {"a goal just before the last node is reached without passing it", a, {20, 0, 6}, {b, c, {20, 0, 6}}},
        {"a goal round the corner keeps the corner", a, {20, 0, 4}, {b, c, {20, 0, 4}}},
        {"start and goal on the same street: straight there", {2, 0, 0}, {7, 0, 0}, {{7, 0, 0}}},
        {"a goal nearer than the nearest node: straight there", {0, 0, 4}, {0, 0, 1}, {{0, 0, 1}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<Vec3> route = PathFinder::Route(g, k.start, k.goal);
        ASSERT_EQ(route.size(), k.route.size());
        for (size_t i = 0; i < route.size(); ++i) {
            EXPECT_NEAR(route[i].x, k.route[i].x, 1e-4f) << "point " << i;
            EXPECT_NEAR(route[i].z, k.route[i].z, 1e-4f) << "point " << i;
        }
    }
    // No graph, or no street to the goal: straight to the goal.
    EXPECT_EQ(PathFinder::Route(StreetGraph{}, {0, 0, 0}, {50, 0, 50}).size(), 1u);
    const StreetGraph cut = Grid(2, 2, {{"1_1", "0_1"}, {"1_1", "1_0"}});
    const std::vector<Vec3> lost = PathFinder::Route(cut, {0, 0, 0}, {10, 0, 10});
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0], (Vec3{10, 0, 10}));
}

TEST(PathFinderTest, KeepingRightShiftsEveryStreetByTheLaneOffset) {
    // East along z = 0, then north at x = 20: the right-hand lane of the first street is at z = -3, of the
    // second at x = 23, so the corner between them sits at (23, -3); the goal itself is never moved.
    const std::vector<Vec3> route{{10, 0, 0}, {20, 0, 0}, {20, 0, 20}};
    const std::vector<Vec3> right = Navigator::KeepRight({0, 0, 0}, route, 3.0f);
    ASSERT_EQ(right.size(), 3u);
    EXPECT_NEAR(right[0].x, 10.0f, 1e-4f);
    EXPECT_NEAR(right[0].z, -3.0f, 1e-4f);
    EXPECT_NEAR(right[1].x, 23.0f, 1e-4f);
    EXPECT_NEAR(right[1].z, -3.0f, 1e-4f);
    EXPECT_EQ(right[2], route[2]);
}

TEST(StreetGraphTest, ReadsTheNodesOfASceneAndTheirStreets) {
    Engine engine;
    engine.log().SetEcho(false);
    Scene& scene = engine.activeScene();
    // Ids of the form node_<row>_<column> anywhere in the hierarchy are nodes; others are not.
    GameObject& streets = scene.CreateObject("Streets");
    auto node = [&](const std::string& id, Vec3 at) -> GameObject& {
        GameObject& o = scene.CreateObject(id, &streets.transform());
        o.SetId(id);
        o.transform().SetPosition(at);
        return o;
    };
    GameObject& a = node("node_0_0", {0, 0, 0});
    GameObject& b = node("node_0_1", {72, 0, 0});
    GameObject& c = node("node_1_1", {72, 0, 72});
    node("node_1_0", {0, 0, 72});
    scene.CreateObject("node_x_1").SetId("node_x_1");
    scene.CreateObject("lane_in_0_0").SetId("lane_in_0_0");

    // Without links the nodes form a full grid.
    StreetGraph grid = StreetGraph::FromScene(scene);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_EQ(grid.node(*grid.Find("node_0_0")).neighbours.size(), 2u);
    EXPECT_FALSE(grid.Find("node_x_1"));

    // With links only the linked streets exist, each both ways.
    a.AddComponent<LaneNode>().next = {&b.AddComponent<LaneNode>()};
    b.GetComponent<LaneNode>()->next = {&c.AddComponent<LaneNode>()};
    StreetGraph linked = StreetGraph::FromScene(scene);
    ASSERT_EQ(linked.size(), 4u);
    const auto& fromB = linked.node(*linked.Find("node_0_1")).neighbours;
    EXPECT_EQ(fromB.size(), 2u);
    EXPECT_TRUE(linked.node(*linked.Find("node_1_0")).neighbours.empty());
    EXPECT_EQ(PathFinder::FindPath(linked, *linked.Find("node_1_1"), *linked.Find("node_0_0")).size(), 3u);

    // A node with traffic lights carries the delay asked for; by default none does.
    c.AddComponent<TrafficLight>();
    EXPECT_EQ(StreetGraph::FromScene(scene).node(*linked.Find("node_1_1")).delay, 0.0f);
    const StreetGraph delayed = StreetGraph::FromScene(scene, 150.0f);
    EXPECT_EQ(delayed.node(*delayed.Find("node_1_1")).delay, 150.0f);
    EXPECT_EQ(delayed.node(*delayed.Find("node_0_1")).delay, 0.0f);
}

TEST(StreetGraphInTheCity, TheAutopilotKeepsOffTheLightsWhereTheWayRoundIsNoLonger) {
    Engine engine;
    engine.log().SetEcho(false);
    SceneLoadResult loaded = SceneLoader::LoadFile(engine, CITYDRIVE_ASSETS_DIR "/scenes/City.json");
    ASSERT_TRUE(loaded.ok()) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    engine.ChangeScene(std::move(loaded.scene));
    const StreetGraph plain = StreetGraph::FromScene(engine.activeScene());
    const StreetGraph delayed = StreetGraph::FromScene(engine.activeScene(), 150.0f);
    // The centre's intersections have lights, the districts' have none.
    EXPECT_EQ(delayed.node(*delayed.Find("node_5_5")).delay, 150.0f);
    EXPECT_EQ(delayed.node(*delayed.Find("node_9_9")).delay, 0.0f);
    // From the park's north-east corner to the north-east suburbs: a shortest way along the centre's
    // streets, or one as short on the district streets north of it.
    const auto from = *delayed.Find("node_7_2"), to = *delayed.Find("node_9_10");
    const std::vector<int32_t> way = PathFinder::FindPath(delayed, from, to);
    ASSERT_FALSE(way.empty());
    EXPECT_FLOAT_EQ(PathFinder::PathLength(delayed, way),
                    PathFinder::PathLength(plain, PathFinder::FindPath(plain, from, to)));
    for (int32_t node : way) EXPECT_EQ(delayed.node(node).delay, 0.0f) << delayed.node(node).id;
}

TEST(StreetGraphTest, NodeIdsAreReadStrictly) {
    const std::pair<const char*, bool> cases[] = {
        {"node_0_0", true},  {"node_12_3", true},          {"node_1", false},     {"node__1", false},
        {"node_1_", false},  {"node_-1_2", false},         {"node_1_2_3", false}, {"Node_1_2", false},
        {"node_a_b", false}, {"node_99999999999_1", false}};
    for (const auto& [id, isNode] : cases) EXPECT_EQ(StreetGraph::GridCell(id).has_value(), isNode) << id;
    EXPECT_EQ(*StreetGraph::GridCell("node_12_3"), std::make_pair(12, 3));
}

}  // namespace
}  // namespace citydrive
