#pragma once
// The solid boxes the chase camera must not pass into or look through: the buildings and walls of the still
// city, each an upright box turned about the vertical. A camera pulls in along the line from what it follows
// to where it would stand, to just short of the first box on that line.
#include <cstdint>
#include <vector>

#include "app/render3d/frame_scene.h"

namespace citydrive {

class CameraObstacles {
  public:
    /// Takes the boxes of `buildings` (kept until the next call; cheap to repeat with the same city).
    void Set(const std::vector<BuildingPiece>& buildings, uint64_t key);
    /// Distance from `from` along the segment to `to` at which it first enters a box grown by `margin`
    /// metres on every side, or the segment's length when it enters none. `from` inside a box counts as no
    /// hit for that box (what is followed may touch a wall).
    float FirstHit(Vec3 from, Vec3 to, float margin) const;
    /// Whether `point` lies inside a box grown by `margin`.
    bool Inside(Vec3 point, float margin = 0.0f) const;
    size_t size() const { return boxes_.size(); }

  private:
    struct Box {
        Vec2 centre;  ///< on the ground, x and z
        Vec3 half;    ///< half width (x), full height (y), half length (z)
        float cosYaw, sinYaw;
        float reach;  ///< radius of its footprint's circle
    };
    /// `p` in the box's own frame: x across, y up, z along.
    static Vec3 ToBox(const Box& box, Vec3 p);

    std::vector<Box> boxes_;
    uint64_t key_ = 0;
};

}  // namespace citydrive
