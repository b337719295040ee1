/*
 * Turns simple shapes into one growing vertex list and one index list. Boxes and tapered boxes
 * become eight-corner hulls, hulls and ground pieces go through Quad, and cylinders use both Quad
 * and Triangle, while walls, tubes and discs write their own indices. All of them add vertices
 * through Vertex, which also stamps the current shadow setting on each one. Indices are absolute
 * positions in the vertex list, so pieces can be appended in any order but the two lists have to
 * be cleared together.
 */
#include "app/render3d/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace citydrive {

namespace {

// The clamp comes before the scaling so that a normal slightly longer than 1 can't overflow the
// byte: -1 gives -127, and -128 never occurs.
int8_t Signed(float v) {
    return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 127.0f));
}

// The 1 in w makes the translation count. The resulting w is dropped without a divide, so the
// matrix has to be affine.
Vec3 Apply(const glm::mat4& m, Vec3 p) {
    return Vec3(m * glm::vec4(p, 1.0f));
}

}  // namespace

uint8_t ColorByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Each glm call multiplies on the right, so a point is scaled first, then turned, then moved. The
// scale therefore acts along the piece's own axes and leaves the position alone.
glm::mat4 PlaceYaw(Vec3 position, float yawDegrees, Vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), Vec3{0, 1, 0});
    return glm::scale(m, scale);
}

// Starts from a zeroed record, so the unused bytes and, without `facade`, the wall coordinates are
// 0. The returned index stays valid until Clear, as vertices are only ever appended.
uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c, Surface s, const uint16_t* facade) {
    MeshVertex v{};
    v.position[0] = p.x;
    v.position[1] = p.y;
    v.position[2] = p.z;
    v.normal[0] = Signed(n.x);
    v.normal[1] = Signed(n.y);
    v.normal[2] = Signed(n.z);
    v.color[0] = ColorByte(c.r);
    v.color[1] = ColorByte(c.g);
    v.color[2] = ColorByte(c.b);
    v.color[3] = ColorByte(c.a);
    v.surface[0] = static_cast<uint8_t>(s);
    // Read as each vertex is made, so CastShadows affects later pieces only. Clear does not reset
    // it.
    v.surface[1] = castsShadows_ ? 0 : 1;
    if (facade)
        for (int i = 0; i < 4; ++i) v.facade[i] = facade[i];
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

// The normal follows from the corner order, so swapping two corners turns it round. A triangle
// with almost no area is dropped before any vertex is added, which also avoids dividing by a
// length near zero.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Surface surface) {
    Vec3 n = glm::cross(b - a, c - a);
    const float length = glm::length(n);
    if (length < 1e-9f) return;
    n /= length;
    indices_.push_back(Vertex(a, n, color, surface));
    indices_.push_back(Vertex(b, n, color, surface));
    indices_.push_back(Vertex(c, n, color, surface));
}

// Cuts the quad along the a-c diagonal. The normal is taken as given and not checked against the
// corners; it may have any length except zero, which can't be normalised.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Surface surface) {
    const Vec3 n = glm::normalize(normal);
    const uint32_t i0 = Vertex(a, n, color, surface), i1 = Vertex(b, n, color, surface),
                   i2 = Vertex(c, n, color, surface), i3 = Vertex(d, n, color, surface);
    for (uint32_t i : {i0, i1, i2, i0, i2, i3}) indices_.push_back(i);
}

void MeshBuilder::Facade(Vec3 bottomLeft, Vec3 bottomRight, float height, float cell, Color wall) {
    const Vec3 along = bottomRight - bottomLeft;
    const float span = glm::length(along);
    if (span < 1e-4f || height < 1e-4f) return;
    const Vec3 up{0, 1, 0};
    // For a wall running along +x this gives +z, the side from which `bottomLeft` really is on the
    // left. Swapping the two ends would turn the wall to face the other way.
    const Vec3 normal = glm::normalize(glm::cross(along, up));
    // Rounding up keeps pieces within `cell`: a span of 10 with a cell of 4 gives 3 columns of
    // about 3.33. `cell` must be above zero.
    const int columns = std::max(1, static_cast<int>(std::ceil(span / cell)));
    const int rows = std::max(1, static_cast<int>(std::ceil(height / cell)));
    auto unit = [](float metres) {
        // The clamp keeps the value within 16 bits; at 32 units a metre the largest distance that
        // fits is just under 2048 m.
        return static_cast<uint16_t>(std::lround(std::clamp(metres * kFacadeUnit, 0.0f, 65535.0f)));
    };
    auto corner = [&](int column, int row) {
        const float u = span * static_cast<float>(column) / static_cast<float>(columns);
        const float y = height * static_cast<float>(row) / static_cast<float>(rows);
        // Distances to both edges are stored, so the wall's size can be had from any vertex. With
        // a span of 10 in 3 columns, column 1 has u = 3.33 and stores 107 from the left and 213
        // from the right.
        const uint16_t facade[4] = {unit(u), unit(span - u), unit(y), unit(height - y)};
        return Vertex(bottomLeft + along * (u / span) + up * y, normal, wall, Surface::Facade, facade);
    };
    // Corners in a grid shared by the neighbouring pieces.
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    // The order matters: row by row from the foot, columns + 1 corners in each, is what at()
    // counts on. With 3 columns, corner (1, 2) is first + 2 * 4 + 1 = first + 9.
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column) corner(column, row);
    auto at = [&](int column, int row) {
        return first + static_cast<uint32_t>(row * (columns + 1) + column);
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            for (uint32_t i : {at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row),
                               at(column + 1, row + 1), at(column, row + 1)})
                indices_.push_back(i);
}

void MeshBuilder::AddHull(const Hull& k, Color color, Surface surface, Underside underside) {
    // Faces as corner quadruples, the bottom first; each normal is taken from the face itself and turned
    // outwards.
    static constexpr int kFaces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                         {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    Vec3 middle{0};
    for (const Vec3& p : k) middle += p;
    middle /= 8.0f;
    for (const auto& f : kFaces) {
        // Recognises the bottom by its address in the table, so the loop has to go by reference
        // and the bottom has to stay the first entry.
        if (&f == &kFaces[0] && underside == Underside::Open) continue;
        const Vec3 a = k[f[0]], b = k[f[1]], c = k[f[2]], d = k[f[3]];
        // The cross product of the diagonals still works when two neighbouring corners coincide
        // and the face is really a triangle. A face shrunk to a line or point gives zero and is
        // skipped, as it has no direction to normalise.
        Vec3 n = glm::cross(c - a, d - b);
        if (glm::length(n) < 1e-9f) continue;
        const Vec3 faceMiddle = (a + b + c + d) * 0.25f;
        // On a unit cube the top face's diagonals give (0, -2, 0) while the face lies at (0, 0.5,
        // 0) from the middle. The dot product is -1, so the normal is turned to point up. This
        // relies on the middle being inside the hull.
        if (glm::dot(n, faceMiddle - middle) < 0) n = -n;
        Quad(a, b, c, d, n, color, surface);
    }
}

void MeshBuilder::Box(const glm::mat4& m, Color color, Surface surface, Underside underside) {
    Hull k;
    int i = 0;
    // Fills the corners in the order AddHull's face table expects: the four at the bottom, then
    // the four above them in the same order.
    for (float y : {-0.5f, 0.5f})
        for (Vec2 xz : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}})
            k[i++] = Apply(m, {xz.x, y, xz.y});
    AddHull(k, color, surface, underside);
}

void MeshBuilder::Box(Vec3 center, Vec3 size, Color color, Surface surface) {
    Box(glm::scale(glm::translate(glm::mat4(1.0f), center), size), color, surface);
}

// `topScale.y` acts on z. With a depth of 4, a scale of 0.5 and a shift of 0.3, the bottom spans
// -2..2 about the centre and the top -0.7..1.3. A scale of zero in both directions makes a
// pyramid, whose empty top face AddHull drops.
void MeshBuilder::TaperedBox(Vec3 c, Vec3 s, Vec2 topScale, float topShift, Color color, Surface surface) {
    const Vec3 h = s * 0.5f;
    const float tx = h.x * topScale.x, tz = h.z * topScale.y;
    AddHull({Vec3{c.x - h.x, c.y - h.y, c.z - h.z}, Vec3{c.x + h.x, c.y - h.y, c.z - h.z},
             Vec3{c.x + h.x, c.y - h.y, c.z + h.z}, Vec3{c.x - h.x, c.y - h.y, c.z + h.z},
             Vec3{c.x - tx, c.y + h.y, c.z - tz + topShift}, Vec3{c.x + tx, c.y + h.y, c.z - tz + topShift},
             Vec3{c.x + tx, c.y + h.y, c.z + tz + topShift}, Vec3{c.x - tx, c.y + h.y, c.z + tz + topShift}},
            color, surface);
}

void MeshBuilder::Cylinder(const glm::mat4& m, int sides, Color color, Surface surface, Underside underside) {
    sides = std::max(3, sides);
    // The inverse transpose keeps side normals perpendicular to the surface when the scale differs
    // between axes. It needs a matrix that can be inverted, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    auto ring = [&](int i, float y) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        return Vec3{0.5f * std::cos(a), y, 0.5f * std::sin(a)};
    };
    const Vec3 top = Apply(m, {0, 0.5f, 0}), bottom = Apply(m, {0, -0.5f, 0});
    for (int i = 0; i < sides; ++i) {
        const Vec3 a0 = ring(i, -0.5f), a1 = ring(i + 1, -0.5f), b0 = ring(i, 0.5f), b1 = ring(i + 1, 0.5f);
        // The sum of the two ring points aims at the middle of the flat side; Quad brings it to
        // unit length.
        const Vec3 side = normalMatrix * (Vec3{a0.x + a1.x, 0, a0.z + a1.z});
        Quad(Apply(m, a0), Apply(m, a1), Apply(m, b1), Apply(m, b0), side, color, surface);
        // Triangle takes its normal from the corner order, so b1 comes before b0 here to face up,
        // and the bottom cap goes the other way round to face down.
        Triangle(top, Apply(m, b1), Apply(m, b0), color, surface);
        if (underside == Underside::Closed) Triangle(bottom, Apply(m, a0), Apply(m, a1), color, surface);
    }
}

// The two colours sit on the lower and upper vertices, and the fade comes from interpolation
// between them. `sides` should be at least 3: with 2, p0 and p1 lie opposite each other and their
// sum has no direction.
void MeshBuilder::Tube(int sides, Color bottom, Color top, Surface surface) {
    for (int i = 0; i < sides; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
        const Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)},
            p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
        const Vec3 n = glm::normalize(p0 + p1);
        const uint32_t i0 = Vertex(p0 + Vec3{0, -0.5f, 0}, n, bottom, surface);
        const uint32_t i1 = Vertex(p1 + Vec3{0, -0.5f, 0}, n, bottom, surface);
        const uint32_t i2 = Vertex(p1 + Vec3{0, 0.5f, 0}, n, top, surface);
        const uint32_t i3 = Vertex(p0 + Vec3{0, 0.5f, 0}, n, top, surface);
        for (uint32_t k : {i0, i1, i2, i0, i2, i3}) indices_.push_back(k);
    }
}

void MeshBuilder::GroundRect(Vec3 c, Vec2 size, float yawDegrees, Color color, Surface surface) {
    const float a = glm::radians(yawDegrees);
    // These are the x and z axes turned as PlaceYaw turns them, so a rectangle and a placed mesh
    // with the same yaw line up. At 90 degrees `right` points along -z.
    const Vec3 right = Vec3{std::cos(a), 0, -std::sin(a)} * (size.x * 0.5f);
    const Vec3 forward = Vec3{std::sin(a), 0, std::cos(a)} * (size.y * 0.5f);
    Quad(c - right - forward, c + right - forward, c + right + forward, c - right + forward, {0, 1, 0}, color,
         surface);
}

void MeshBuilder::GroundGrid(Vec3 c, Vec2 size, float yawDegrees, float cell, Color color, Surface surface,
                             const std::function<bool(Vec2, Vec2)>& keep, const GridCuts& cuts) {
    // The grid's lines as fractions of the size: the regular ones, then the cuts between them.
    auto lines = [](float length, float most, const std::vector<float>& extra) {
        const int n = std::max(1, static_cast<int>(std::ceil(length / most)));
        std::vector<float> out;
        for (int i = 0; i <= n; ++i) out.push_back(static_cast<float>(i) / static_cast<float>(n));
        // Cuts at or beyond the ends are left out, which also keeps the merge below from dropping
        // the line at 1. For a length of 10, cells of 4 and a cut at 0.5, the lines are 0, 0.33,
        // 0.5, 0.67 and 1.
        for (float t : extra)
            if (t > 1e-4f && t < 1.0f - 1e-4f) out.push_back(t);
        std::sort(out.begin(), out.end());
        // Needs the sorted order, since unique compares neighbours only. Merging lines closer than
        // 1e-4 avoids sliver cells where a cut falls on a regular line.
        out.erase(std::unique(out.begin(), out.end(), [](float p, float q) { return q - p < 1e-4f; }),
                  out.end());
        return out;
    };
    const std::vector<float> us = lines(size.x, cell, cuts.across), vs = lines(size.y, cell, cuts.along);
    const float a = glm::radians(yawDegrees);
    const Vec3 right{std::cos(a), 0, -std::sin(a)}, forward{std::sin(a), 0, std::cos(a)};
    // Every corner from one formula, so neighbouring cells meet exactly and no crack shows between them.
    auto corner = [&](size_t i, size_t j) {
        return c + right * (size.x * (us[i] - 0.5f)) + forward * (size.y * (vs[j] - 0.5f));
    };
    for (size_t i = 0; i + 1 < us.size(); ++i)
        for (size_t j = 0; j + 1 < vs.size(); ++j) {
            const Vec3 k[4] = {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
            if (keep) {
                // The bounds are aligned to the world axes, so for a turned grid they are larger
                // than the cell: a 1 by 1 cell at 45 degrees is reported as about 1.41 by 1.41.
                Vec2 low{k[0].x, k[0].z}, high = low;
                for (const Vec3& p : k) {
                    low = glm::min(low, Vec2{p.x, p.z});
                    high = glm::max(high, Vec2{p.x, p.z});
                }
                if (!keep(low, high)) continue;
            }
            Quad(k[0], k[1], k[2], k[3], {0, 1, 0}, color, surface);
        }
}

void MeshBuilder::GroundDisc(Vec3 c, float radius, int sides, Color color, Surface surface) {
    const uint32_t middle = Vertex(c, {0, 1, 0}, color, surface);
    // Taken after the middle vertex is added, so it is the index of the first rim vertex.
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (int i = 0; i < sides; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
        Vertex(c + Vec3{radius * std::cos(a), 0, radius * std::sin(a)}, {0, 1, 0}, color, surface);
    }
    for (int i = 0; i < sides; ++i) {
        indices_.push_back(middle);
        indices_.push_back(first + static_cast<uint32_t>(i));
        // The remainder closes the rim: with 12 sides the last triangle joins rim vertices 11 and
        // 0.
        indices_.push_back(first + static_cast<uint32_t>((i + 1) % sides));
    }
}

}  // namespace citydrive
