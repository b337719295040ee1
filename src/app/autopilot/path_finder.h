#pragma once
// Shortest ways through the street graph (A* with the straight-line distance as its estimate, which never
// overestimates a way along streets, so the way found is a cheapest one; a way's cost is its length and the
// delay of every node it passes through or ends at, see StreetGraph::Node) and the points a driver follows
// from anywhere to anywhere: onto the street graph at the node nearest to the start, along the streets, and
// off it at the node nearest to the goal.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/autopilot/street_graph.h"

namespace citydrive {

class PathFinder {
  public:
    /// A point's place beside a street: the street's end nodes, the foot of the point on its middle line and
    /// how far the point lies from that line, metres.
    struct StreetFoot {
        int32_t from = -1;
        int32_t to = -1;
        Vec3 foot{0, 0, 0};
        float offset = 0.0f;
    };
    /// A point this close to a street's middle line lies on that street (its lanes or its sidewalks), metres.
    static constexpr float kStreetReach = 10.0f;
    /// The street `p` lies on (the one whose middle line is nearest, within kStreetReach, the foot between
    /// its ends); empty when it lies on none.
    static std::optional<StreetFoot> NearestStreet(const StreetGraph& graph, const Vec3& p);

    /// Node indices from `from` to `to`, both included, along a shortest way; empty when no way joins them
    /// or an index is outside the graph.
    static std::vector<int32_t> FindPath(const StreetGraph& graph, int32_t from, int32_t to);

    /// Length of the way through `path`'s nodes, in the ground plane.
    static float PathLength(const StreetGraph& graph, const std::vector<int32_t>& path);
    /// What FindPath weighs a way by: its length and the delays of its nodes after the first.
    static float PathCost(const StreetGraph& graph, const std::vector<int32_t>& path);

    /// The points to drive through from `start` to `goal`, `goal` last. The way joins the streets at one of
    /// the few nodes nearest to the start and leaves them at one of those nearest to the goal, the pair
    /// giving the cheapest way in all. Nodes that would only make the driver turn back are left out: the
    /// first node when the start already lies on the street beyond it, the last when the goal lies on the
    /// street before it. Start and goal on one street, a goal nearer than the nearest node, an empty graph
    /// or a goal that no street reaches give the goal alone.
    static std::vector<Vec3> Route(const StreetGraph& graph, const Vec3& start, const Vec3& goal);
};

}  // namespace citydrive
