#include "app/render3d/city_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace citydrive {

namespace {

constexpr Color kLineWhite{0.93f, 0.93f, 0.9f, 1};
constexpr Color kKerb{0.82f, 0.82f, 0.8f, 1};
/// Roof decks, picked per building so a block of houses does not read as one grey slab from above.
constexpr Color kRoofs[] = {{0.45f, 0.45f, 0.48f, 1},
                            {0.62f, 0.33f, 0.26f, 1},
                            {0.3f, 0.36f, 0.42f, 1},
                            {0.55f, 0.52f, 0.45f, 1},
                            {0.33f, 0.42f, 0.34f, 1}};
constexpr Color kWater{0.15f, 0.45f, 0.75f, 1};
constexpr Color kSignInk{1, 1, 1, 1};
/// Largest side of a cell of the long flat pieces (roads, the land), world units.
constexpr float kFogCell = 40.0f;
/// How far a cover must reach past what it hides: nearer its edge a low view could look in beneath it.
constexpr float kCoverMargin = 1.0f;

Color Scale(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
/// A livelier version of a scene colour: the flat view's muted tones pushed away from grey.
Color Brighten(Color c, float saturation, float lift) {
    const float grey = (c.r + c.g + c.b) / 3.0f;
    auto ch = [&](float v) { return std::clamp(grey + (v - grey) * saturation + lift, 0.0f, 1.0f); };
    return {ch(c.r), ch(c.g), ch(c.b), 1.0f};
}

uint32_t Hash(Vec3 p) {
    uint32_t h = static_cast<uint32_t>(std::lround(p.x * 7.0f)) * 73856093u ^
                 static_cast<uint32_t>(std::lround(p.z * 7.0f)) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

/// How high a kind of ground lies, as an order (higher lies on top).
int LayerOf(GroundKind kind) {
    switch (kind) {
        case GroundKind::Decal:
            return 6;
        case GroundKind::Lot:
        case GroundKind::Grass:
            return 5;
        case GroundKind::Pavement:
            return 4;
        case GroundKind::Water:
            return 3;
        case GroundKind::Marking:
            return 2;
        case GroundKind::Road:
            return 1;
        case GroundKind::Ground:
            return 0;
    }
    return 0;
}

bool AxisAligned(float yaw) {
    const float r = std::fmod(std::abs(yaw), 90.0f);
    return r < 0.5f || r > 89.5f;
}

/// Height of a ground piece's top; pieces of one kind are lifted apart by their order so none fight.
float TopOf(const GroundPiece& g) {
    const float lift = 0.0015f * static_cast<float>(g.order % 8);
    switch (g.kind) {
        case GroundKind::Ground:
            return -0.02f;
        case GroundKind::Road:
            return CityBuilder::kRoadTop;
        case GroundKind::Marking:
            return CityBuilder::kRoadTop + 0.012f;
        case GroundKind::Pavement:
            return CityBuilder::kPavementTop;
        case GroundKind::Grass:
            return CityBuilder::kPavementTop + 0.02f + lift;
        case GroundKind::Water:
            return 0.05f + lift;
        case GroundKind::Lot:
            return CityBuilder::kPavementTop + 0.01f + lift;
        case GroundKind::Decal:
            return CityBuilder::kPavementTop + 0.03f + lift;
    }
    return 0;
}

/// A road's extent on the ground as min/max x and z (axis-aligned roads only).
struct Rect {
    float x0, x1, z0, z1;
};
Rect Extent(const GroundPiece& g) {
    const bool turned = std::lround(std::abs(g.yawDegrees) / 90.0f) % 2 == 1;
    const float w = turned ? g.size.y : g.size.x, l = turned ? g.size.x : g.size.y;
    return {g.center.x - w * 0.5f, g.center.x + w * 0.5f, g.center.z - l * 0.5f, g.center.z + l * 0.5f};
}

bool LongAlongX(const Rect& r) {
    return (r.x1 - r.x0) >= (r.z1 - r.z0);
}

/// Paint at junctions: zebra stripes this deep across the road, with a stop line before them.
constexpr float kCrossingDepth = 3.0f;
/// From the edge of a crossing road to the far side of the stop line, along the road.
constexpr float kToStopLine = kCrossingDepth + 1.2f;

/// Where the axis-aligned roads that run across `r` (whose length lies along x when `alongX`) cross it:
/// their extents along its length, in order.
std::vector<std::pair<float, float>> CrossingRoads(const Rect& r, bool alongX,
                                                   const std::vector<GroundPiece>& ground) {
    std::vector<std::pair<float, float>> gaps;
    for (const GroundPiece& other : ground) {
        if (other.kind != GroundKind::Road || !AxisAligned(other.yawDegrees)) continue;
        const Rect o = Extent(other);
        if (LongAlongX(o) == alongX) continue;  // along it (its own road, say), not across
        if (o.x1 <= r.x0 || o.x0 >= r.x1 || o.z1 <= r.z0 || o.z0 >= r.z1) continue;
        gaps.push_back(alongX ? std::pair{o.x0, o.x1} : std::pair{o.z0, o.z1});
    }
    std::sort(gaps.begin(), gaps.end());
    return gaps;
}

/// A flat strip of paint on a road from `a0` to `a1` along it and `c0` to `c1` across it.
void RoadPaint(MeshBuilder& mesh, bool alongX, float y, float a0, float a1, float c0, float c1, Color color) {
    const Vec3 center =
        alongX ? Vec3{(a0 + a1) * 0.5f, y, (c0 + c1) * 0.5f} : Vec3{(c0 + c1) * 0.5f, y, (a0 + a1) * 0.5f};
    const Vec2 size = alongX ? Vec2{a1 - a0, c1 - c0} : Vec2{c1 - c0, a1 - a0};
    mesh.GroundGrid(center, size, 0, kFogCell, color);
}

}  // namespace

void CityBuilder::Build(const FrameScene& scene, MeshBuilder& mesh, std::vector<SignPlace>& signs,
                        size_t& casterIndices) {
    mesh.Clear();
    signs.clear();
    // Nearest the sky first: buildings, then the ground's layers from the top down (later pieces lie on
    // earlier ones), so the depth test throws away what is covered before it is shaded.
    for (const BuildingPiece& b : scene.buildings) Building(b, mesh, signs);
    casterIndices = mesh.indices().size();
    std::vector<const GroundPiece*> ground;
    for (const GroundPiece& g : scene.ground) ground.push_back(&g);
    std::stable_sort(ground.begin(), ground.end(), [](const GroundPiece* a, const GroundPiece* b) {
        if (LayerOf(a->kind) != LayerOf(b->kind)) return LayerOf(a->kind) > LayerOf(b->kind);
        return a->order > b->order;
    });
    const std::vector<Cover> covers = Covers(scene.ground);
    bool crossingsDone = false;
    for (const GroundPiece* g : ground) {
        if (g->kind == GroundKind::Road && !crossingsDone) {
            Crossings(scene.ground, mesh);  // the paint lies on the roads
            crossingsDone = true;
        }
        if (g->kind == GroundKind::Marking)
            Marking(*g, scene.ground, mesh);
        else
            Ground(*g, covers, mesh, signs);
    }
    if (!crossingsDone) Crossings(scene.ground, mesh);
}

std::vector<CityBuilder::Cover> CityBuilder::Covers(const std::vector<GroundPiece>& ground) {
    std::vector<Cover> covers;
    for (const GroundPiece& g : ground) {
        const bool opaque = g.kind == GroundKind::Road || g.kind == GroundKind::Pavement ||
                            g.kind == GroundKind::Grass || g.kind == GroundKind::Water ||
                            g.kind == GroundKind::Lot;
        if (!opaque || g.circle || !AxisAligned(g.yawDegrees)) continue;
        const Rect r = Extent(g);
        covers.push_back({r.x0, r.x1, r.z0, r.z1, TopOf(g)});
    }
    return covers;
}

bool CityBuilder::Hidden(Vec2 low, Vec2 high, float height, const std::vector<Cover>& covers) {
    low -= Vec2{kCoverMargin};
    high += Vec2{kCoverMargin};
    // The covers above that reach into the rectangle cut it into a grid at their edges; it is hidden when
    // some cover holds the middle of every piece of that grid.
    std::vector<const Cover*> above;
    std::vector<float> xs{low.x, high.x}, zs{low.y, high.y};
    for (const Cover& c : covers) {
        if (c.top <= height + 1e-4f || c.x1 <= low.x || c.x0 >= high.x || c.z1 <= low.y || c.z0 >= high.y)
            continue;
        above.push_back(&c);
        for (float x : {c.x0, c.x1})
            if (x > low.x && x < high.x) xs.push_back(x);
        for (float z : {c.z0, c.z1})
            if (z > low.y && z < high.y) zs.push_back(z);
    }
    if (above.empty()) return false;
    std::sort(xs.begin(), xs.end());
    std::sort(zs.begin(), zs.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (size_t j = 0; j + 1 < zs.size(); ++j) {
            const float x = (xs[i] + xs[i + 1]) * 0.5f, z = (zs[j] + zs[j + 1]) * 0.5f;
            const bool held = std::any_of(above.begin(), above.end(), [&](const Cover* c) {
                return c->x0 <= x && x <= c->x1 && c->z0 <= z && z <= c->z1;
            });
            if (!held) return false;
        }
    return true;
}

GridCuts CityBuilder::CutsUnder(const GroundPiece& g, float height, const std::vector<Cover>& covers) {
    // Cuts a side at most (the land under the shipped city's few hundred blocks takes some 170).
    constexpr size_t kMostCuts = 256;
    GridCuts cuts;
    if (g.circle || !AxisAligned(g.yawDegrees)) return cuts;
    const Rect r = Extent(g);
    const float a = glm::radians(g.yawDegrees);
    const Vec2 right{std::cos(a), -std::sin(a)}, forward{std::sin(a), std::cos(a)};  // x and z of each
    // A line across the world's x (at x = at) or z is a line of the piece's own x or z, whichever lies that
    // way.
    auto cut = [&](float at, bool worldX) {
        const float offset = at - (worldX ? g.center.x : g.center.z);
        const float r0 = worldX ? right.x : right.y, f0 = worldX ? forward.x : forward.y;
        if (std::abs(r0) > 0.5f)
            cuts.across.push_back(offset * r0 / g.size.x + 0.5f);
        else
            cuts.along.push_back(offset * f0 / g.size.y + 0.5f);
    };
    for (const Cover& c : covers) {
        if (c.top <= height + 1e-4f || c.x1 <= r.x0 || c.x0 >= r.x1 || c.z1 <= r.z0 || c.z0 >= r.z1) continue;
        cut(c.x0 + kCoverMargin, true);
        cut(c.x1 - kCoverMargin, true);
        cut(c.z0 + kCoverMargin, false);
        cut(c.z1 - kCoverMargin, false);
    }
    // Covers in line (the blocks of a street grid) share their cuts.
    for (std::vector<float>* lines : {&cuts.across, &cuts.along}) {
        std::sort(lines->begin(), lines->end());
        lines->erase(
            std::unique(lines->begin(), lines->end(), [](float p, float q) { return q - p < 1e-4f; }),
            lines->end());
        if (lines->size() > kMostCuts) return {};
    }
    return cuts;
}

void CityBuilder::Ground(const GroundPiece& g, const std::vector<Cover>& covers, MeshBuilder& mesh,
                         std::vector<SignPlace>& signs) {
    const float lift = 0.0015f * static_cast<float>(g.order % 8);
    const float top = TopOf(g);
    const glm::mat4 frame = PlaceYaw({g.center.x, 0, g.center.z}, g.yawDegrees);
    // The ground's flat faces leave out the cells that other pieces lie over.
    auto unless = [&](float height) {
        return [&covers, height](Vec2 low, Vec2 high) { return !Hidden(low, high, height, covers); };
    };
    auto slab = [&](Color color, Surface surface = Surface::Plain) {
        if (g.circle) {
            mesh.Cylinder(frame * glm::scale(glm::translate(glm::mat4(1.0f), {0, top * 0.5f, 0}),
                                             {g.size.x, top, g.size.y}),
                          24, color, surface, Underside::Open);
            return;
        }
        // Four sides (the kerb faces) and a top in cells; no bottom, nobody sees it.
        const Vec3 c{g.center.x, 0, g.center.z};
        const float a = glm::radians(g.yawDegrees);
        const Vec3 right = Vec3{std::cos(a), 0, -std::sin(a)} * (g.size.x * 0.5f);
        const Vec3 forward = Vec3{std::sin(a), 0, std::cos(a)} * (g.size.y * 0.5f);
        const Vec3 up{0, top, 0};
        const Vec3 k[4] = {c - right - forward, c + right - forward, c + right + forward,
                           c - right + forward};
        for (int i = 0; i < 4; ++i) {
            const Vec3 p = k[i], q = k[(i + 1) % 4];
            mesh.Quad(p, q, q + up, p + up, glm::cross(q - p, up), color, surface);
        }
        mesh.GroundGrid(c + up, g.size, g.yawDegrees, kFogCell, color, surface, unless(top),
                        CutsUnder(g, top, covers));
    };
    switch (g.kind) {
        case GroundKind::Ground:
            mesh.GroundGrid({g.center.x, top, g.center.z}, g.size, g.yawDegrees, kFogCell,
                            Brighten(g.color, 1.25f, 0.06f), Surface::Plain, unless(top),
                            CutsUnder(g, top, covers));
            break;
        case GroundKind::Road:
            mesh.GroundGrid({g.center.x, top, g.center.z}, g.size, g.yawDegrees, kFogCell,
                            Scale(g.color, 1.05f), Surface::Asphalt, unless(top), CutsUnder(g, top, covers));
            break;
        case GroundKind::Marking:
            break;  // see Marking
        case GroundKind::Pavement: {
            slab(Brighten(g.color, 1.0f, -0.04f), Surface::Paving);
            // A band of kerb stones round the edge.
            const float band = 0.35f;
            for (int side = 0; side < 4; ++side) {
                const bool alongX = side < 2;
                const float sign = side % 2 == 0 ? -1.0f : 1.0f;
                const Vec3 c = alongX ? Vec3{0, kPavementTop + 0.004f, sign * (g.size.y - band) * 0.5f}
                                      : Vec3{sign * (g.size.x - band) * 0.5f, kPavementTop + 0.004f, 0};
                const Vec2 s = alongX ? Vec2{g.size.x, band} : Vec2{band, g.size.y};
                mesh.GroundGrid(Vec3(frame * glm::vec4(c, 1)), s, g.yawDegrees, kFogCell, kKerb,
                                Surface::Plain, unless(kPavementTop + 0.004f));
            }
            break;
        }
        case GroundKind::Grass:
            slab(Brighten(g.color, 1.35f, 0.08f), Surface::Turf);
            break;
        case GroundKind::Water:
            slab(Mix(kWater, g.color, 0.3f), Surface::Glass);
            break;
        case GroundKind::Lot:
            slab(Brighten(g.color, 1.15f, g.color.r > 0.7f ? -0.08f : 0.02f), Surface::Gravel);
            break;
        case GroundKind::Decal: {
            const Color c = Mix({0.45f, 0.45f, 0.47f, 1}, g.color, g.color.a);
            if (g.circle)
                mesh.GroundDisc({g.center.x, top, g.center.z}, g.size.x * 0.5f, 24, c);
            else
                mesh.GroundRect({g.center.x, top, g.center.z}, g.size, g.yawDegrees, c);
            break;
        }
    }
    if (!g.label.empty()) {
        // Names of places lie on the ground as painted boards.
        const float width = std::min(g.size.x * 0.8f, 2.2f * static_cast<float>(g.label.size()) + 2.0f);
        const float height = std::min(g.size.y * 0.8f, 3.5f);
        SignPlace sign;
        sign.text = g.label;
        sign.board = glm::translate(glm::mat4(1.0f), {g.center.x, kPavementTop + 0.06f + lift, g.center.z}) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3{1, 0, 0}) *
                     glm::scale(glm::mat4(1.0f), {width, height, 1});
        sign.background = {0, 0, 0, 0};
        sign.ink = kSignInk;
        signs.push_back(sign);
    }
}

void CityBuilder::Marking(const GroundPiece& g, const std::vector<GroundPiece>& ground, MeshBuilder& mesh) {
    const float y = TopOf(g);
    const Color color = Brighten(g.color, 1.1f, 0.05f);
    if (!AxisAligned(g.yawDegrees)) {
        mesh.GroundGrid({g.center.x, y, g.center.z}, g.size, g.yawDegrees, kFogCell, color);
        return;
    }
    // A line painted along a road (a centre line the length of the city, say) stops at the stop line
    // before every junction and starts again after it: no paint runs through a crossing.
    const Rect r = Extent(g);
    const bool alongX = LongAlongX(r);
    const float end = alongX ? r.x1 : r.z1;
    const float across0 = alongX ? r.z0 : r.x0, across1 = alongX ? r.z1 : r.x1;
    float from = alongX ? r.x0 : r.z0;
    auto run = [&](float a0, float a1) {
        if (a1 - a0 > 0.05f) RoadPaint(mesh, alongX, y, a0, a1, across0, across1, color);
    };
    for (auto [g0, g1] : CrossingRoads(r, alongX, ground)) {
        run(from, g0 - kToStopLine);
        from = std::max(from, g1 + kToStopLine);
    }
    run(from, end);
}

void CityBuilder::Crossings(const std::vector<GroundPiece>& ground, MeshBuilder& mesh) {
    constexpr float kLineInset = 0.45f, kLineWidth = 0.16f, kStripe = 0.55f;
    const float y = kRoadTop + 0.01f;
    for (const GroundPiece& road : ground) {
        if (road.kind != GroundKind::Road || !AxisAligned(road.yawDegrees)) continue;
        const Rect r = Extent(road);
        const bool alongX = LongAlongX(r);
        // Where other roads cross it, along its length.
        const std::vector<std::pair<float, float>> gaps = CrossingRoads(r, alongX, ground);
        const float start = alongX ? r.x0 : r.z0, end = alongX ? r.x1 : r.z1;
        const float across0 = alongX ? r.z0 : r.x0, across1 = alongX ? r.z1 : r.x1;
        auto rect = [&](float a0, float a1, float c0, float c1, Color color) {
            RoadPaint(mesh, alongX, y, a0, a1, c0, c1, color);
        };
        // Edge lines between the crossings, broken where the zebra stripes are.
        float from = start;
        auto lineRun = [&](float a0, float a1) {
            if (a1 - a0 < 0.5f) return;
            rect(a0, a1, across0 + kLineInset, across0 + kLineInset + kLineWidth, kLineWhite);
            rect(a0, a1, across1 - kLineInset - kLineWidth, across1 - kLineInset, kLineWhite);
        };
        for (auto [g0, g1] : gaps) {
            lineRun(from, g0 - kCrossingDepth - 0.8f);
            // Zebra stripes across the road just before and after the crossing road.
            for (float edge : {g0 - 0.6f - kCrossingDepth, g1 + 0.6f}) {
                if (edge < start || edge + kCrossingDepth > end) continue;
                for (float c = across0 + 0.7f; c + kStripe <= across1 - 0.6f; c += kStripe * 2.0f)
                    rect(edge, edge + kCrossingDepth, c, c + kStripe, kLineWhite);
            }
            // A stop line on the lane coming in.
            if (g0 - kToStopLine > start)
                rect(g0 - kToStopLine, g0 - kCrossingDepth - 0.8f, across0 + 0.5f, (across0 + across1) * 0.5f,
                     kLineWhite);
            if (g1 + kToStopLine < end)
                rect(g1 + kCrossingDepth + 0.8f, g1 + kToStopLine, (across0 + across1) * 0.5f, across1 - 0.5f,
                     kLineWhite);
            from = g1 + kCrossingDepth + 0.8f;
        }
        lineRun(from, end);
    }
}

void CityBuilder::Building(const BuildingPiece& b, MeshBuilder& mesh, std::vector<SignPlace>& signs) {
    const glm::mat4 frame = PlaceYaw({b.center.x, 0, b.center.z}, b.yawDegrees);
    const Color wall = Brighten(b.color, 1.3f, 0.1f);
    // Every piece of a building stands on the ground or on the building: none shows its underside.
    auto box = [&](Vec3 c, Vec3 s, Color color, Surface surface = Surface::Plain) {
        mesh.Box(frame * glm::scale(glm::translate(glm::mat4(1.0f), c), s), color, surface, Underside::Open);
    };
    const float w = b.size.x, h = b.size.y, l = b.size.z;
    if (b.wall) {
        box({0, h * 0.5f, 0}, {w, h, l}, wall);
        box({0, h + 0.05f, 0}, {w + 0.1f, 0.1f, l + 0.1f}, Scale(wall, 0.8f));
        return;
    }
    const uint32_t seed = Hash(b.center);
    // The walls as facades (the lit shader paints a shop-front band on the ground floor and a row of windows
    // per floor of three metres on them) and a plinth; the roof deck and parapet close the top.
    const Vec3 k[4] = {Vec3(frame * glm::vec4(-w * 0.5f, 0, -l * 0.5f, 1)),
                       Vec3(frame * glm::vec4(-w * 0.5f, 0, l * 0.5f, 1)),
                       Vec3(frame * glm::vec4(w * 0.5f, 0, l * 0.5f, 1)),
                       Vec3(frame * glm::vec4(w * 0.5f, 0, -l * 0.5f, 1))};
    for (int i = 0; i < 4; ++i) mesh.Facade(k[i], k[(i + 1) % 4], h, kFogCell, wall);
    // The plinth's shadow falls within the building's own.
    mesh.CastShadows(false);
    box({0, 0.35f, 0}, {w + 0.12f, 0.7f, l + 0.12f}, Scale(wall, 0.7f));
    mesh.CastShadows(true);
    // Roof: parapet, a darker deck, and a vent box or a water tank placed by the building's own hash.
    const Color edge = Scale(wall, 0.82f);
    box({0, h + 0.25f, l * 0.5f - 0.15f}, {w, 0.5f, 0.3f}, edge);
    box({0, h + 0.25f, -l * 0.5f + 0.15f}, {w, 0.5f, 0.3f}, edge);
    box({w * 0.5f - 0.15f, h + 0.25f, 0}, {0.3f, 0.5f, l}, edge);
    box({-w * 0.5f + 0.15f, h + 0.25f, 0}, {0.3f, 0.5f, l}, edge);
    // The deck's edges lie inside the parapet, so only its top shows.
    const Vec3 deck[4] = {Vec3(frame * glm::vec4(-(w - 0.5f) * 0.5f, h + 0.04f, -(l - 0.5f) * 0.5f, 1)),
                          Vec3(frame * glm::vec4(-(w - 0.5f) * 0.5f, h + 0.04f, (l - 0.5f) * 0.5f, 1)),
                          Vec3(frame * glm::vec4((w - 0.5f) * 0.5f, h + 0.04f, (l - 0.5f) * 0.5f, 1)),
                          Vec3(frame * glm::vec4((w - 0.5f) * 0.5f, h + 0.04f, -(l - 0.5f) * 0.5f, 1))};
    mesh.Quad(deck[0], deck[1], deck[2], deck[3], {0, 1, 0}, kRoofs[(seed >> 5) % std::size(kRoofs)]);
    const float ox = (static_cast<float>(seed % 100) / 100.0f - 0.5f) * (w - 5.0f);
    const float oz = (static_cast<float>((seed / 100) % 100) / 100.0f - 0.5f) * (l - 5.0f);
    box({ox, h + 0.6f, oz}, {2.4f, 1.2f, 1.8f}, {0.72f, 0.73f, 0.75f, 1});
    box({ox + 0.6f, h + 1.25f, oz}, {0.5f, 0.1f, 0.5f}, {0.3f, 0.3f, 0.32f, 1});
    if (seed % 3 == 0) {
        const glm::mat4 tank = glm::scale(glm::translate(glm::mat4(1.0f), {-ox * 0.6f, h + 1.1f, -oz * 0.7f}),
                                          {2.0f, 2.2f, 2.0f});
        mesh.Cylinder(frame * tank, 10, {0.55f, 0.38f, 0.25f, 1}, Surface::Plain, Underside::Open);
    }
    if (!b.label.empty()) {
        // The name on a board standing on the roof, leant back to face the top-down view from the south.
        const float width = std::min(w * 0.85f, 1.6f * static_cast<float>(b.label.size()) + 2.0f);
        SignPlace sign;
        sign.text = b.label;
        // Upright in the world whatever the building's turn, so the text reads from the south.
        const Vec3 at = Vec3(frame * glm::vec4(0, h + 1.6f, -l * 0.5f + 1.2f, 1));
        sign.board = glm::translate(glm::mat4(1.0f), at) *
                     glm::rotate(glm::mat4(1.0f), glm::radians(35.0f), Vec3{1, 0, 0}) *
                     glm::scale(glm::mat4(1.0f), {width, 2.4f, 1});
        sign.twoSided = true;
        sign.background = Scale(b.color, 0.45f);
        sign.background.a = 1;
        sign.ink = kSignInk;
        signs.push_back(sign);
        // Posts under it.
        for (float side : {-0.35f, 0.35f})
            box({side * width, h + 0.7f, -l * 0.5f + 1.5f}, {0.12f, 1.4f, 0.12f}, {0.3f, 0.3f, 0.3f, 1});
    }
}

}  // namespace citydrive
