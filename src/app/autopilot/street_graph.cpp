/*
 * Builds and searches an undirected graph of intersections held in one vector, where a node's
 * index is its identity. FromScene walks the object trees, adds a node for each object whose id
 * parses as a grid cell, then joins nodes by their lane links or, when none are usable, by grid
 * adjacency. GridCell is both the filter for objects and the key for adjacency. Searches are
 * linear scans over the nodes.
 */
#include "app/autopilot/street_graph.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/element_at.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "kit/lane_node.h"
#include "kit/traffic_light.h"

namespace citydrive {

namespace {

// Depth first, parent before children. A destroyed object cuts off its whole subtree, while a
// node's own children are still searched.
void CollectNodes(GameObject& object, std::vector<GameObject*>& out) {
    if (object.destroyed()) return;
    if (StreetGraph::GridCell(object.id())) out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectNodes(child->gameObject(), out);
}

std::optional<int32_t> ParseIndex(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "3a". "-1"
    // parses and falls to the sign test, and a number too big for int32_t comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

int32_t StreetGraph::AddNode(std::string id, const Vec3& position, float delay) {
    nodes_.push_back({std::move(id), position, {}, delay});
    return static_cast<int32_t>(nodes_.size() - 1);
}

void StreetGraph::Join(int32_t a, int32_t b) {
    if (a == b || !InRange(nodes_, a) || !InRange(nodes_, b)) return;
    auto link = [this](int32_t from, int32_t to) {
        auto& list = nodes_[static_cast<size_t>(from)].neighbours;
        // Lane links may name the same pair from both ends, so Join can see an edge twice; this
        // check keeps each neighbour listed once.
        if (std::find(list.begin(), list.end(), to) == list.end()) list.push_back(to);
    };
    link(a, b);
    link(b, a);
}

std::optional<int32_t> StreetGraph::Find(const std::string& id) const {
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].id == id) return static_cast<int32_t>(i);
    return std::nullopt;
}

float StreetGraph::Distance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::optional<int32_t> StreetGraph::Nearest(const Vec3& point) const {
    std::optional<int32_t> best;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const float d = Distance(nodes_[i].position, point);
        // The strict comparison leaves a tie with the lower index.
        if (!best || d < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = d;
        }
    }
    return best;
}

std::vector<int32_t> StreetGraph::NearestNodes(const Vec3& point, size_t count) const {
    std::vector<int32_t> order(nodes_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    const size_t n = std::min(count, order.size());
    // Only the first n places are put in order. Equal distances fall back to the index, so the
    // result does not vary between runs.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                      [&](int32_t a, int32_t b) {
                          const float da = Distance(node(a).position, point),
                                      db = Distance(node(b).position, point);
                          return da < db || (da == db && a < b);
                      });
    order.resize(n);
    return order;
}

std::optional<std::pair<int32_t, int32_t>> StreetGraph::GridCell(const std::string& id) {
    static constexpr std::string_view kPrefix = "node_";
    if (id.size() <= kPrefix.size() || id.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
    const std::string_view rest = std::string_view(id).substr(kPrefix.size());
    // Splits at the first underscore after the prefix: "node_2_3" gives 2 and 3, while
    // "node_2_3_4" leaves "3_4" as the column, which ParseIndex refuses.
    const size_t split = rest.find('_');
    if (split == std::string_view::npos) return std::nullopt;
    const auto row = ParseIndex(rest.substr(0, split));
    const auto column = ParseIndex(rest.substr(split + 1));
    if (!row || !column) return std::nullopt;
    return std::make_pair(*row, *column);
}

StreetGraph StreetGraph::FromScene(Scene& scene, float signalDelay) {
    std::vector<GameObject*> objects;
    for (GameObject* root : scene.rootObjects()) CollectNodes(*root, objects);

    StreetGraph graph;
    std::map<const GameObject*, int32_t> indexOf;
    std::map<std::pair<int32_t, int32_t>, int32_t> byCell;
    for (GameObject* o : objects) {
        const float delay = o->GetComponent<TrafficLight>() != nullptr ? signalDelay : 0.0f;
        const int32_t index = graph.AddNode(o->id(), o->transform().position(), delay);
        indexOf[o] = index;
        // The dereference relies on CollectNodes having kept only ids that GridCell accepts. If
        // two objects share a cell, both become nodes but the later one holds the map entry.
        byCell[*GridCell(o->id())] = index;
    }

    bool linked = false;
    for (GameObject* o : objects) {
        const LaneNode* lane = o->GetComponent<LaneNode>();
        if (lane == nullptr) continue;
        for (const LaneNode* next : lane->next) {
            if (next == nullptr) continue;
            const auto it = indexOf.find(&next->gameObject());
            // A link to an object that is not a collected node is passed over and does not count
            // as linking the graph.
            if (it == indexOf.end()) continue;
            graph.Join(indexOf[o], it->second);
            linked = true;
        }
    }
    // One usable link anywhere is enough to turn off the grid fallback for the whole scene.
    if (linked) return graph;

    for (const auto& [cell, index] : byCell) {
        // Looking only one row and one column up meets each pair once: cell (2, 3) tries (3, 3)
        // and (2, 4), and Join adds the way back. A missing cell is not bridged.
        for (const auto& step : {std::make_pair(1, 0), std::make_pair(0, 1)}) {
            const auto it = byCell.find({cell.first + step.first, cell.second + step.second});
            if (it != byCell.end()) graph.Join(index, it->second);
        }
    }
    return graph;
}

}  // namespace citydrive
