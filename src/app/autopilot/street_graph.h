#pragma once
// The streets as the autopilot sees them: intersections (nodes) joined by drivable streets (edges), in the
// ground plane. A node's place is its object's world position; the height is ignored everywhere.
//
// In a scene the graph is the set of objects whose id reads `node_<row>_<column>` (see
// assets/scenes/README.md). Two nodes are joined when one's LaneNode leads to the other (in either direction:
// the player may drive a street both ways); a scene whose nodes carry no such links is taken as a full grid,
// each node joined to its neighbours one row or one column away. A node may cost a way through it more than
// its streets' length (its delay): the autopilot weighs the wait at a traffic light that way.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class Scene;

class StreetGraph {
  public:
    struct Node {
        std::string id;                   ///< the node's object id ("node_2_3"), or any name a test gives
        Vec3 position;                    ///< world position; y is ignored
        std::vector<int32_t> neighbours;  ///< indices of the nodes joined to this one
        float delay = 0.0f;               ///< metres a way through this node counts beyond its length
    };

    /// Adds a node that costs `delay` metres to pass; returns its index.
    int32_t AddNode(std::string id, const Vec3& position, float delay = 0.0f);
    /// Joins two nodes both ways; a repeated or self edge changes nothing.
    void Join(int32_t a, int32_t b);

    const std::vector<Node>& nodes() const { return nodes_; }
    size_t size() const { return nodes_.size(); }
    bool empty() const { return nodes_.empty(); }
    const Node& node(int32_t index) const { return nodes_[static_cast<size_t>(index)]; }
    /// Index of the node with `id`; empty when there is none.
    std::optional<int32_t> Find(const std::string& id) const;

    /// The node nearest to `point` in the ground plane; empty for an empty graph.
    std::optional<int32_t> Nearest(const Vec3& point) const;
    /// The `count` nodes nearest to `point`, nearest first (fewer in a smaller graph).
    std::vector<int32_t> NearestNodes(const Vec3& point, size_t count) const;

    /// Ground-plane distance between two points.
    static float Distance(const Vec3& a, const Vec3& b);

    /// The graph of the nodes of `scene` (see the note at the top), a node with traffic lights delayed by
    /// `signalDelay` metres (0: every way weighed by its length alone); empty when the scene has none.
    static StreetGraph FromScene(Scene& scene, float signalDelay = 0.0f);
    /// Row and column of a node id `node_<row>_<column>`; empty for any other text.
    static std::optional<std::pair<int32_t, int32_t>> GridCell(const std::string& id);

  private:
    std::vector<Node> nodes_;
};

}  // namespace citydrive
