#pragma once
// The goals the maps show: every enabled waypoint marker of the active and the persistent scene. The markers
// are looked up again only when the scenes' contents change; which of them are enabled, and where they are,
// is asked each frame.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class Engine;
class Scene;
class WaypointMarker;

class MapMarkers {
  public:
    /// The enabled markers (the current goals), nearest to `from` along the streets first.
    const std::vector<const WaypointMarker*>& Goals(Engine& engine, const Vec3& from);

  private:
    std::vector<const WaypointMarker*> markers_;  ///< every marker of the scenes
    std::vector<const WaypointMarker*> goals_;
    uint64_t epoch_ = 0;
    const Scene* active_ = nullptr;
    const Scene* persistent_ = nullptr;
    bool found_ = false;
};

}  // namespace citydrive
