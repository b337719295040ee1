/*
 * Keeps a registry of the enabled lane nodes and finds a traveller's next node, either among a
 * node's own links or by searching nearby. Enabling and disabling a node adds and removes it,
 * Live() filters the registry by network and engine, and NearestAhead() searches what Live()
 * returns. ChooseNext() looks at the node's links alone and never reads the registry.
 */
#include "kit/lane_node.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/junction.h"

namespace citydrive {

namespace {
// Every enabled node of every engine; Live() keeps those of the current engine. Nodes leave on disable,
// which every unload and destroy runs, so the list never holds a dead node.
std::vector<LaneNode*>& Registry() {
    static std::vector<LaneNode*> nodes;
    return nodes;
}

// The comparison is strict: a point exactly abreast of the traveller, or at its own spot, gives 0
// and does not count as ahead.
bool Ahead(const Vec3& from, const Vec3& forward, const Vec3& point) {
    return glm::dot(kit::Flat(forward), kit::Flat(point - from)) > 0.0f;
}
}  // namespace

void LaneNode::OnEnable() {
    Registry().push_back(this);
}

void LaneNode::OnDisable() {
    auto& nodes = Registry();
    nodes.erase(std::remove(nodes.begin(), nodes.end(), this), nodes.end());
}

Vec3 LaneNode::position() const {
    const Transform& t = transform();
    const uint64_t stamp = t.poseStamp();
    if (stamp != positionStamp_) {
        position_ = t.position();
        positionStamp_ = stamp;
    }
    return position_;
}

LaneNode* LaneNode::ChooseNext(const Vec3& from, const Vec3& forward, Random& random) const {
    // Counted, then picked, rather than gathered in a list: traffic chooses at every node it reaches.
    const auto usable = [&](const LaneNode* n) {
        return n != nullptr && n->isActiveAndEnabled() && Ahead(from, forward, n->position());
    };
    int32_t ahead = 0;
    LaneNode* only = nullptr;
    for (LaneNode* n : next)
        if (usable(n)) {
            ++ahead;
            only = n;
        }
    if (ahead <= 1) return only;
    // With three usable ways and a pick of 1, the first usable node lowers the pick to 0 and the
    // second is returned. Both passes need the same test, or count and pick would disagree.
    int32_t pick = random.RangeInt(0, ahead);
    for (LaneNode* n : next)
        if (usable(n) && pick-- == 0) return n;
    return nullptr;
}

std::vector<LaneNode*> LaneNode::Live(bool sidewalks) {
    std::vector<LaneNode*> out;
    Engine* engine = Engine::CurrentOrNull();
    // With no current engine, the nodes of every engine pass.
    for (LaneNode* n : Registry())
        if (n->sidewalk == sidewalks && (!engine || &n->gameObject().scene().engine() == engine))
            out.push_back(n);
    return out;
}

LaneNode* LaneNode::NearestAhead(const Vec3& from, const Vec3& forward, float radius, bool sidewalks) {
    LaneNode* best = nullptr;
    // Starts at the radius and shrinks with each hit, so a node exactly at the radius counts, and
    // of two equally near the later enabled wins.
    float bestDistance = radius;
    for (LaneNode* n : Live(sidewalks)) {
        const Vec3 p = n->position();
        const float d = kit::PlanarDistance(from, p);
        if (d <= bestDistance && Ahead(from, forward, p)) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

CITYDRIVE_COMPONENT(LaneNode) {
    type.Field("next", &LaneNode::next)
        .Field("sidewalk", &LaneNode::sidewalk)
        .Field("speedLimit", &LaneNode::speedLimit)
        .Field("junction", &LaneNode::junction)
        .Field("signalPhase", &LaneNode::signalPhase);
}

}  // namespace citydrive
