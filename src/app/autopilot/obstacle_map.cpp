/*
 * Marks a scene's still box and sphere colliders as blocked cells of a flat grid and finds ways
 * through the free cells with A*. Height is ignored: positions are read in the x-z plane, and the
 * y of a Vec2 holds a world z. FromScene sizes the grid first and then stamps each shape grown by
 * the clearance, while Clear, NearestFree and FindWay only read the cells. More boxes can be
 * stamped later with BlockBox, as Navigator does on its own copy for standing vehicles, but this
 * must happen before a way is asked for.
 */
#include "app/autopilot/obstacle_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "app/autopilot/street_graph.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "frontend/wasted_trigger.h"

namespace citydrive {

namespace {

/// Margin round everything the map covers, metres.
constexpr float kMargin = 30.0f;
/// How far (cells) a blocked end looks for a free cell.
constexpr int32_t kEndSearch = 8;
/// Largest map side, cells: a scene far bigger than a city is cut off rather than eating memory.
constexpr int32_t kMaxSide = 4096;

// A collider that belongs to a rigidbody may be elsewhere later, so its cells would go stale in a
// grid stamped once. Navigator adds standing vehicles separately at each plan.
bool Moved(const Collider& collider) {
    return collider.gameObject().GetComponentInParent<Rigidbody>() != nullptr;
}

/// Solid for a way-finder: a solid collider, or a deadly volume (a lake) that no one should drive into.
bool Avoided(const Collider& collider) {
    if (Moved(collider)) return false;
    return !collider.isTrigger || collider.gameObject().GetComponent<WastedTrigger>() != nullptr;
}

}  // namespace

// Sides round up, so a span of 10.2 cells gives 11. An empty or negative span gives a side of 0,
// and the map then blocks nothing. The cap cuts at the max side, because min_ stays the origin.
ObstacleMap::ObstacleMap(Vec2 min, Vec2 max) : min_(min) {
    width_ = std::clamp(static_cast<int32_t>(std::ceil((max.x - min.x) / kCell)), 0, kMaxSide);
    height_ = std::clamp(static_cast<int32_t>(std::ceil((max.y - min.y) / kCell)), 0, kMaxSide);
    blocked_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

ObstacleMap ObstacleMap::FromScene(Scene& scene, float clearance) {
    std::vector<BoxCollider*> boxes;
    std::vector<SphereCollider*> discs;
    for (BoxCollider* b : scene.FindObjectsOfType<BoxCollider>(true))
        if (Avoided(*b)) boxes.push_back(b);
    for (SphereCollider* s : scene.FindObjectsOfType<SphereCollider>(true))
        if (Avoided(*s)) discs.push_back(s);

    // The bounds start inside out, so the first covered point sets both corners. If nothing is
    // covered, lo stays above hi and an empty map is returned.
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi = -lo;
    auto cover = [&](const Vec3& p, float r) {
        lo = glm::min(lo, Vec2{p.x - r, p.z - r});
        hi = glm::max(hi, Vec2{p.x + r, p.z + r});
    };
    // Street nodes count toward the bounds because FindWay gives no way when an end lies outside
    // the grid.
    const StreetGraph streets = StreetGraph::FromScene(scene);
    for (const StreetGraph::Node& node : streets.nodes()) cover(node.position, 0.0f);
    for (BoxCollider* b : boxes) {
        // The full diagonal serves as radius, twice what a centred box needs at any yaw: a 6 by 8
        // m box covers 10 m, though its corners are 5 m out.
        const Vec3 s = b->size * b->transform().lossyScale();
        cover(b->transform().TransformPoint(b->center), std::hypot(s.x, s.z));
    }
    for (SphereCollider* d : discs) cover(d->transform().TransformPoint(d->center), d->radius * 4.0f);
    if (lo.x > hi.x) return ObstacleMap();
    ObstacleMap map(lo - Vec2{kMargin, kMargin}, hi + Vec2{kMargin, kMargin});
    // Kept so that boxes stamped later can be grown by the same amount.
    map.clearance_ = clearance;

    for (BoxCollider* b : boxes) {
        // Tested only here, so a collider that is switched off still widens the bounds but blocks
        // no cell.
        if (!b->gameObject().activeInHierarchy() || !b->enabled()) continue;
        map.BlockBox(*b, clearance);
    }
    for (SphereCollider* d : discs) {
        if (!d->gameObject().activeInHierarchy() || !d->enabled()) continue;
        // A disc stays round under uneven scale by taking the larger one: radius 2, scales 1 and 3
        // and clearance 1 give 7 m.
        const Vec3 scale = d->transform().lossyScale();
        map.BlockDisc(d->transform().TransformPoint(d->center),
                      d->radius * std::max(std::fabs(scale.x), std::fabs(scale.z)) + clearance);
    }
    return map;
}

void ObstacleMap::BlockBox(const BoxCollider& box, float clearance) {
    // A mirrored object has a negative scale. Without fabs its half size could turn negative, and
    // BlockRectangle would then match no cell.
    const Vec3 scale = box.transform().lossyScale();
    const Vec2 half{std::fabs(box.size.x * scale.x) * 0.5f + clearance,
                    std::fabs(box.size.z * scale.z) * 0.5f + clearance};
    BlockRectangle(box.transform().TransformPoint(box.center), half, YawOf(box.transform().rotation()));
}

int32_t ObstacleMap::CellX(float x) const {
    // Floor, not a plain cast: a cast would pull -0.3 to cell 0 and count a point outside the map
    // as inside.
    return static_cast<int32_t>(std::floor((x - min_.x) / kCell));
}
int32_t ObstacleMap::CellZ(float z) const {
    return static_cast<int32_t>(std::floor((z - min_.y) / kCell));
}

Vec3 ObstacleMap::CellCentre(int32_t x, int32_t z) const {
    return {min_.x + (static_cast<float>(x) + 0.5f) * kCell, 0.0f,
            min_.y + (static_cast<float>(z) + 0.5f) * kCell};
}

bool ObstacleMap::CellBlocked(int32_t x, int32_t z) const {
    // Outside the map counts as free, so Clear can pass there. NearestFree and FindWay therefore
    // test the bounds themselves.
    if (x < 0 || z < 0 || x >= width_ || z >= height_) return false;
    return blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] != 0;
}

size_t ObstacleMap::blockedCount() const {
    return static_cast<size_t>(std::count(blocked_.begin(), blocked_.end(), 1));
}

void ObstacleMap::BlockRectangle(const Vec3& center, Vec2 half, float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    // The rectangle's own axes in the world: its +z is the heading, its +x the right.
    const Vec2 along{std::sin(yaw), std::cos(yaw)};
    const Vec2 across{along.y, -along.x};
    // The half diagonal bounds the rectangle at any yaw: halves of 3 and 4 reach 5 m. Off the map
    // the clamped range comes out empty, so nothing is written.
    const float reach = std::hypot(half.x, half.y);
    const int32_t x0 = std::max(0, CellX(center.x - reach)),
                  x1 = std::min(width_ - 1, CellX(center.x + reach));
    const int32_t z0 = std::max(0, CellZ(center.z - reach)),
                  z1 = std::min(height_ - 1, CellZ(center.z + reach));
    for (int32_t z = z0; z <= z1; ++z) {
        for (int32_t x = x0; x <= x1; ++x) {
            const Vec3 c = CellCentre(x, z);
            const Vec2 rel{c.x - center.x, c.z - center.z};
            if (std::fabs(glm::dot(rel, across)) <= half.x && std::fabs(glm::dot(rel, along)) <= half.y)
                blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 1;
        }
    }
}

void ObstacleMap::BlockDisc(const Vec3& center, float radius) {
    const int32_t x0 = std::max(0, CellX(center.x - radius)),
                  x1 = std::min(width_ - 1, CellX(center.x + radius));
    const int32_t z0 = std::max(0, CellZ(center.z - radius)),
                  z1 = std::min(height_ - 1, CellZ(center.z + radius));
    for (int32_t z = z0; z <= z1; ++z)
        for (int32_t x = x0; x <= x1; ++x) {
            const Vec3 c = CellCentre(x, z);
            if (std::hypot(c.x - center.x, c.z - center.z) <= radius)
                blocked_[static_cast<size_t>(z) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = 1;
        }
}

bool ObstacleMap::Blocked(const Vec3& point) const {
    return CellBlocked(CellX(point.x), CellZ(point.z));
}

bool ObstacleMap::Clear(const Vec3& a, const Vec3& b) const {
    const float length = std::hypot(b.x - a.x, b.z - a.z);
    // Samples lie at most half a cell apart, both ends included: 3.2 cells take 7 steps. At least
    // one step avoids dividing by zero when a equals b.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / (kCell * 0.5f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        if (Blocked(a + (b - a) * t)) return false;
    }
    return true;
}

// Searches a 17 by 17 square by squared distance and returns a cell index, or -1 if none is free.
// A free starting cell wins with distance 0.
int32_t ObstacleMap::NearestFree(int32_t x, int32_t z) const {
    int32_t best = -1;
    int32_t bestDistance = std::numeric_limits<int32_t>::max();
    for (int32_t dz = -kEndSearch; dz <= kEndSearch; ++dz)
        for (int32_t dx = -kEndSearch; dx <= kEndSearch; ++dx) {
            const int32_t cx = x + dx, cz = z + dz;
            if (cx < 0 || cz < 0 || cx >= width_ || cz >= height_ || CellBlocked(cx, cz)) continue;
            const int32_t d = dx * dx + dz * dz;
            if (d < bestDistance) {
                bestDistance = d;
                best = cz * width_ + cx;
            }
        }
    return best;
}

// The way leaves out a and ends with b. An empty result means no way, on which AroundObstacles
// turns to its fallback.
std::vector<Vec3> ObstacleMap::FindWay(const Vec3& a, const Vec3& b) const {
    if (Clear(a, b)) return {b};
    const int32_t ax = CellX(a.x), az = CellZ(a.z), bx = CellX(b.x), bz = CellZ(b.z);
    const auto inside = [&](int32_t x, int32_t z) { return x >= 0 && z >= 0 && x < width_ && z < height_; };
    if (!inside(ax, az) || !inside(bx, bz)) return {};
    const int32_t start = NearestFree(ax, az);
    const int32_t goal = NearestFree(bx, bz);
    if (start < 0 || goal < 0) return {};

    const size_t cells = blocked_.size();
    std::vector<float> cost(cells, std::numeric_limits<float>::infinity());
    std::vector<int32_t> cameFrom(cells, -1);
    std::vector<uint8_t> closed(cells, 0);
    const int32_t gx = goal % width_, gz = goal / width_;
    const auto estimate = [&](int32_t cell) {
        const float dx = std::fabs(static_cast<float>(cell % width_ - gx));
        const float dz = std::fabs(static_cast<float>(cell / width_ - gz));
        // An offset of 3 and 1 cells gives 3.41, one diagonal and two straight steps. It never
        // exceeds the true cost, so the goal's cost is final once it is taken from the queue.
        return std::max(dx, dz) + (std::sqrt(2.0f) - 1.0f) * std::min(dx, dz);  // octile distance
    };
    using Entry = std::pair<float, int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[static_cast<size_t>(start)] = 0.0f;
    open.push({estimate(start), start});
    while (!open.empty()) {
        const int32_t current = open.top().second;
        open.pop();
        // A cell is pushed again whenever a cheaper way to it turns up, so its older entries are
        // skipped here.
        if (closed[static_cast<size_t>(current)]) continue;
        if (current == goal) break;
        closed[static_cast<size_t>(current)] = 1;
        const int32_t cx = current % width_, cz = current / width_;
        for (int32_t dz = -1; dz <= 1; ++dz) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dz == 0) continue;
                const int32_t nx = cx + dx, nz = cz + dz;
                if (!inside(nx, nz) || CellBlocked(nx, nz)) continue;
                // No corner cutting: a diagonal step needs both straight neighbours free.
                if (dx != 0 && dz != 0 && (CellBlocked(cx + dx, cz) || CellBlocked(cx, cz + dz))) continue;
                const int32_t next = nz * width_ + nx;
                const float through =
                    cost[static_cast<size_t>(current)] + (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f);
                if (through >= cost[static_cast<size_t>(next)]) continue;
                cost[static_cast<size_t>(next)] = through;
                cameFrom[static_cast<size_t>(next)] = current;
                open.push({through + estimate(next), next});
            }
        }
    }
    if (std::isinf(cost[static_cast<size_t>(goal)])) return {};

    std::vector<Vec3> cellsOnWay;
    // The start keeps -1 as its predecessor, since no step can undercut its cost of 0, and that
    // ends the walk back.
    for (int32_t at = goal; at != -1; at = cameFrom[static_cast<size_t>(at)])
        cellsOnWay.push_back(CellCentre(at % width_, at / width_));
    std::reverse(cellsOnWay.begin(), cellsOnWay.end());
    // The exact point is added because the goal cell may only be a free neighbour of a blocked b.
    cellsOnWay.push_back(b);

    // Cut to straight pieces: from each corner, on to the furthest point still in plain sight.
    std::vector<Vec3> way;
    Vec3 from = a;
    size_t i = 0;
    while (i < cellsOnWay.size()) {
        // If nothing is in sight, as when a itself is blocked, the next cell is taken anyway, so
        // the loop always advances.
        size_t furthest = i;
        for (size_t j = cellsOnWay.size(); j-- > i;) {
            if (Clear(from, cellsOnWay[j])) {
                furthest = j;
                break;
            }
        }
        way.push_back(cellsOnWay[furthest]);
        from = cellsOnWay[furthest];
        i = furthest + 1;
    }
    if (way.empty() || StreetGraph::Distance(way.back(), b) > 1e-3f) way.push_back(b);
    return way;
}

}  // namespace citydrive
