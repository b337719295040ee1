#pragma once
// One point of the city's lane graph. Road nodes lead traffic cars along their lanes (each node names the
// nodes a car may go on to, in the direction of travel); sidewalk nodes do the same for street pedestrians.
// The graph is scene data: a node object per point, `next` wired to the following nodes.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Junction;
class Random;

class LaneNode : public Component {
  public:
    std::vector<LaneNode*> next;   ///< nodes one may go on to from here, in travel direction; default none
    bool sidewalk = false;         ///< a node of the pedestrians' network instead of the road, default false
    float speedLimit = 0.0f;       ///< cars heading here drive at most this, km/h; 0 = no limit, default 0
    Junction* junction = nullptr;  ///< at a road's exit node: the intersection beyond it, which traffic asks
                                   ///< before it drives on; none on roads with priority; default none
    int32_t signalPhase = 0;       ///< this approach's phase at a TrafficLight junction, default 0

    void OnEnable() override;
    void OnDisable() override;

    /// Its world position; kept from the last call until its transform (or an ancestor's) changes, since
    /// traffic asks for it every step and the nodes stand still.
    Vec3 position() const;

    /// One of `next` that lies ahead of a traveller at `from` facing `forward` (never one behind it),
    /// chosen with `random` when there are several; null when every way on lies behind.
    LaneNode* ChooseNext(const Vec3& from, const Vec3& forward, Random& random) const;

    /// The live nodes of the current engine's scenes, in the order they were enabled.
    static std::vector<LaneNode*> Live(bool sidewalks);
    /// The live node nearest to `from` that lies ahead along `forward` within `radius`; null when none.
    static LaneNode* NearestAhead(const Vec3& from, const Vec3& forward, float radius, bool sidewalks);

  private:
    mutable Vec3 position_{0, 0, 0};
    mutable uint64_t positionStamp_ = 0;  ///< the pose stamp `position_` was worked out at; 0 before
};

}  // namespace citydrive
