#include "app/autopilot/path_finder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <queue>

namespace citydrive {

namespace {

/// Nodes near each end tried as the way onto and off the streets.
constexpr size_t kEndCandidates = 4;
/// Where `p` lies along the street a → b: the share of the way (0 at a, 1 at b) of its foot on the middle
/// line; empty when it is further than kStreetReach from that line or the street has no length.
std::optional<float> AlongStreet(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec2 street{b.x - a.x, b.z - a.z};
    const float length2 = glm::dot(street, street);
    if (length2 < 1e-6f) return std::nullopt;
    const Vec2 rel{p.x - a.x, p.z - a.z};
    const float t = glm::dot(rel, street) / length2;
    const Vec2 foot = street * t;
    if (glm::length(rel - foot) > PathFinder::kStreetReach) return std::nullopt;
    return t;
}

}  // namespace

std::optional<PathFinder::StreetFoot> PathFinder::NearestStreet(const StreetGraph& graph, const Vec3& p) {
    std::optional<StreetFoot> nearest;
    for (size_t i = 0; i < graph.size(); ++i) {
        const StreetGraph::Node& a = graph.node(static_cast<int32_t>(i));
        for (int32_t j : a.neighbours) {
            const Vec3& b = graph.node(j).position;
            const auto t = AlongStreet(p, a.position, b);
            if (!t || *t < 0.0f || *t > 1.0f) continue;
            const Vec3 foot = a.position + (b - a.position) * *t;
            const float offset = StreetGraph::Distance(p, foot);
            if (!nearest || offset < nearest->offset)
                nearest = StreetFoot{static_cast<int32_t>(i), j, foot, offset};
        }
    }
    return nearest;
}

std::vector<int32_t> PathFinder::FindPath(const StreetGraph& graph, int32_t from, int32_t to) {
    const auto n = static_cast<int32_t>(graph.size());
    if (from < 0 || to < 0 || from >= n || to >= n) return {};
    const Vec3 goal = graph.node(to).position;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(static_cast<size_t>(n), kInf);
    std::vector<int32_t> cameFrom(static_cast<size_t>(n), -1);
    std::vector<bool> closed(static_cast<size_t>(n), false);

    // Entries are (cost so far + estimate, node); ties go to the lower index so the result never depends
    // on the queue's inner order.
    using Entry = std::pair<float, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[static_cast<size_t>(from)] = 0.0f;
    open.push({StreetGraph::Distance(graph.node(from).position, goal), from});
    while (!open.empty()) {
        const int32_t current = open.top().second;
        open.pop();
        if (closed[static_cast<size_t>(current)]) continue;
        if (current == to) break;
        closed[static_cast<size_t>(current)] = true;
        const StreetGraph::Node& node = graph.node(current);
        for (int32_t next : node.neighbours) {
            if (closed[static_cast<size_t>(next)]) continue;
            const float through = cost[static_cast<size_t>(current)] +
                                  StreetGraph::Distance(node.position, graph.node(next).position) +
                                  graph.node(next).delay;
            if (through >= cost[static_cast<size_t>(next)]) continue;
            cost[static_cast<size_t>(next)] = through;
            cameFrom[static_cast<size_t>(next)] = current;
            open.push({through + StreetGraph::Distance(graph.node(next).position, goal), next});
        }
    }
    if (cost[static_cast<size_t>(to)] == kInf) return {};
    std::vector<int32_t> path;
    for (int32_t at = to; at != -1; at = cameFrom[static_cast<size_t>(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

float PathFinder::PathLength(const StreetGraph& graph, const std::vector<int32_t>& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
        length += StreetGraph::Distance(graph.node(path[i - 1]).position, graph.node(path[i]).position);
    return length;
}

float PathFinder::PathCost(const StreetGraph& graph, const std::vector<int32_t>& path) {
    float cost = PathLength(graph, path);
    for (size_t i = 1; i < path.size(); ++i) cost += graph.node(path[i]).delay;
    return cost;
}

std::vector<Vec3> PathFinder::Route(const StreetGraph& graph, const Vec3& start, const Vec3& goal) {
    const auto nearest = graph.Nearest(start);
    if (!nearest) return {goal};
    if (StreetGraph::Distance(start, goal) <= StreetGraph::Distance(start, graph.node(*nearest).position))
        return {goal};
    // Start and goal on the same street: straight along it.
    for (size_t i = 0; i < graph.size(); ++i) {
        const StreetGraph::Node& a = graph.node(static_cast<int32_t>(i));
        for (int32_t j : a.neighbours) {
            const auto ts = AlongStreet(start, a.position, graph.node(j).position);
            const auto tg = AlongStreet(goal, a.position, graph.node(j).position);
            if (ts && tg && *ts >= 0.0f && *ts <= 1.0f && *tg >= 0.0f && *tg <= 1.0f) return {goal};
        }
    }

    // Onto the streets at one of the nodes near the start, off them at one near the goal: the pair with
    // the cheapest way in all (the nearest node may lie the wrong way).
    // The ways on and off: a point on a street joins it at one of that street's two ends; a point off the
    // streets (inside a block) at one of the nodes about as near as the nearest (the straight distance to a
    // far one says nothing of the way there).
    const auto candidates = [&](const Vec3& p) {
        if (const auto street = NearestStreet(graph, p))
            return std::vector<int32_t>{street->from, street->to};
        std::vector<int32_t> near = graph.NearestNodes(p, kEndCandidates);
        const float limit = StreetGraph::Distance(p, graph.node(near.front()).position) * 1.5f + kStreetReach;
        std::erase_if(near,
                      [&](int32_t n) { return StreetGraph::Distance(p, graph.node(n).position) > limit; });
        return near;
    };
    std::vector<int32_t> best;
    float bestLength = std::numeric_limits<float>::infinity();
    const std::vector<int32_t> offs = candidates(goal);
    for (int32_t on : candidates(start)) {
        for (int32_t off : offs) {
            std::vector<int32_t> path = FindPath(graph, on, off);
            if (path.empty()) continue;
            const float length = StreetGraph::Distance(start, graph.node(on).position) +
                                 PathCost(graph, path) +
                                 StreetGraph::Distance(graph.node(off).position, goal);
            if (length < bestLength) {
                bestLength = length;
                best = std::move(path);
            }
        }
    }
    if (best.empty()) return {goal};

    std::vector<Vec3> points;
    for (int32_t index : best) points.push_back(graph.node(index).position);
    // Joining the streets: a start already on the street between the first two nodes, past the first,
    // goes straight on to the second.
    if (points.size() >= 2) {
        const auto t = AlongStreet(start, points[0], points[1]);
        if (t && *t >= 0.0f && *t <= 1.0f) points.erase(points.begin());
    }
    // Leaving them: a goal on the street into the last node, before it, is reached without passing it.
    // With one node left that street comes from the start itself.
    if (!points.empty()) {
        const Vec3& before = points.size() >= 2 ? points[points.size() - 2] : start;
        const auto t = AlongStreet(goal, before, points.back());
        if ((t && *t >= 0.0f && *t < 1.0f) || StreetGraph::Distance(goal, points.back()) < 1.0f)
            points.pop_back();
    }
    points.push_back(goal);
    return points;
}

}  // namespace citydrive
