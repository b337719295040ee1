#pragma once
// The way the maps draw from the player to the current goal: along the streets (the scene's street graph,
// a shortest way), worked out again when the goal moves or the player has come some way from where it was
// last worked out.
#include <vector>

#include "app/autopilot/street_graph.h"
#include "engine/math.h"

namespace citydrive {

class Scene;

class MinimapRoute {
  public:
    /// The points from `from` to `goal`, `goal` last; empty when the scene has no street graph.
    const std::vector<Vec3>& To(Scene& scene, const Vec3& from, const Vec3& goal);
    /// Forgets the way (no goal now).
    void Clear() { points_.clear(); }

  private:
    const Scene* scene_ = nullptr;
    StreetGraph graph_;
    Vec3 from_{0, 0, 0}, goal_{0, 0, 0};
    std::vector<Vec3> points_;
};

}  // namespace citydrive
