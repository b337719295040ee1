#pragma once
// The solid, unmoving parts of a scene (buildings, walls, fences) as a grid of blocked cells, grown by a
// clearance so that a vehicle whose centre stays on free cells keeps its body clear of them; and a way-finder
// over that grid for the parts of a route that leave the streets (alleys, parks, lots between buildings).
//
// Anything a rigid body moves (cars, pedestrians, doors) is left out: it will not be where it was. Triggers
// are not solid, except the deadly ones (a lake, a pit): those are driven round like walls. Cells are `kCell`
// metres; the grid covers every solid collider and street node with a margin.
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class BoxCollider;
class Scene;

class ObstacleMap {
  public:
    /// Edge of a cell, metres.
    static constexpr float kCell = 1.0f;

    /// An empty map covering the rectangle from `min` to `max` (x and z).
    ObstacleMap(Vec2 min, Vec2 max);
    ObstacleMap() : ObstacleMap({0, 0}, {0, 0}) {}

    /// Every solid collider and deadly volume of `scene` that no rigid body moves, grown by `clearance`
    /// metres.
    static ObstacleMap FromScene(Scene& scene, float clearance);

    /// Blocks a rectangle: centre, half extents along its own axes, turned `yawDegrees` about the vertical
    /// axis (a positive turn swings +z toward +x).
    void BlockRectangle(const Vec3& center, Vec2 halfExtents, float yawDegrees);
    /// Blocks a disc.
    void BlockDisc(const Vec3& center, float radius);
    /// Blocks the ground footprint of a box collider grown by `clearance` metres.
    void BlockBox(const BoxCollider& box, float clearance);
    /// What FromScene grew everything by, metres (0 for a map built by hand).
    float clearance() const { return clearance_; }

    /// Whether `point` lies on a blocked cell; points outside the map are free.
    bool Blocked(const Vec3& point) const;
    /// Whether the straight way from `a` to `b` touches no blocked cell.
    bool Clear(const Vec3& a, const Vec3& b) const;
    /// A short free way from `a` to `b` (8-neighbour A* over the cells, then cut to straight pieces), `b`
    /// last and `a` left out; empty when none exists. An end on a blocked cell (a goal against a wall) is
    /// joined from the nearest free cell.
    std::vector<Vec3> FindWay(const Vec3& a, const Vec3& b) const;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    size_t blockedCount() const;

  private:
    bool CellBlocked(int32_t x, int32_t z) const;
    int32_t CellX(float x) const;
    int32_t CellZ(float z) const;
    Vec3 CellCentre(int32_t x, int32_t z) const;
    /// The free cell nearest to (x, z) within a few metres, or -1.
    int32_t NearestFree(int32_t x, int32_t z) const;

    Vec2 min_{0, 0};
    float clearance_ = 0.0f;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<uint8_t> blocked_;
};

}  // namespace citydrive
