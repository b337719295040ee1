#include "app/minimap_route.h"

#include "app/autopilot/path_finder.h"
#include "engine/scene.h"

namespace citydrive {

namespace {
constexpr float kGoalMoved = 2.0f;     // a goal that moved farther than this gets a new way, metres
constexpr float kPlayerMoved = 12.0f;  // as does a player this far from where the way was worked out
}  // namespace

const std::vector<Vec3>& MinimapRoute::To(Scene& scene, const Vec3& from, const Vec3& goal) {
    if (&scene != scene_) {
        scene_ = &scene;
        graph_ = StreetGraph::FromScene(scene);
        points_.clear();
    }
    if (graph_.empty()) {
        points_.clear();
        return points_;
    }
    if (points_.empty() || StreetGraph::Distance(goal, goal_) > kGoalMoved ||
        StreetGraph::Distance(from, from_) > kPlayerMoved) {
        points_ = PathFinder::Route(graph_, from, goal);
        from_ = from;
        goal_ = goal;
    }
    return points_;
}

}  // namespace citydrive
