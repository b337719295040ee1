#pragma once
// Geometry made in code: flat-shaded low-poly pieces (boxes, tapered hulls, cylinders, flat quads) in one
// vertex and index list. Every vertex carries its colour and a material code the shaders read (paint that
// takes the instance's colour, lamps that light up, glowing markers...).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math.h"

namespace citydrive {

/// What a vertex is made of; the shaders switch on it.
enum class Surface : uint8_t {
    Plain = 0,      ///< its own colour, lit
    Paint = 1,      ///< its colour times the instance's colour, lit (car bodies, clothes)
    BrakeLamp = 2,  ///< dark red, bright while the instance brakes
    HeadLamp = 3,   ///< pale, bright while the instance's lights are on
    SirenRed = 4,   ///< flashes with the instance's siren phase
    SirenBlue = 5,  ///< flashes in the other half of the phase
    Glow = 6,       ///< its colour times the instance's, unlit (markers, signs)
    Glass = 7,      ///< windows: lit, with a sky reflection
    Skin = 8,       ///< a figure's face and hands, lit, its own colour
    Facade =
        9,  ///< a building's wall, lit, its windows painted by the lit shader from where on it a pixel is
    // The ground's own kinds: lit, their own colour, with a grain of their own painted per pixel.
    Asphalt = 10,  ///< roads: a fine speckle and broad worn patches
    Paving = 11,   ///< pavements: slabs with joints
    Turf = 12,     ///< grass: patches of lighter and darker green
    Gravel = 13,   ///< lots and the car park: a coarse speckle
};
/// Whether `s` is one of the ground's kinds (drawn with the ground's program).
constexpr bool IsGroundSurface(Surface s) {
    return s >= Surface::Asphalt && s <= Surface::Gravel;
}

/// Facade coordinates are stored in units of this fraction of a metre.
constexpr float kFacadeUnit = 32.0f;

struct MeshVertex {
    float position[3];
    int8_t normal[4];    ///< normalised to -127..127, fourth unused
    uint8_t color[4];    ///< RGBA
    uint8_t surface[4];  ///< Surface code, then 1 where the vertex's triangles cast no shadow, then unused
    /// On a facade: how far the vertex is from the wall's left edge, its right edge, its foot and its top
    /// (seen from outside), in 1/kFacadeUnit metres; zero elsewhere.
    uint16_t facade[4];
};
static_assert(sizeof(MeshVertex) == 32);

/// Lines a ground grid is cut along besides its regular ones, as fractions (0..1) of its size across (its
/// x) and along (its z): cells then end where something lying over the piece starts. The cuts run the whole
/// width, so neighbouring cells still share every corner.
struct GridCuts {
    std::vector<float> across, along;
};

/// Whether a piece gets the face under it: what stands on the ground or on another piece never shows its
/// underside (no camera goes below the ground), so the still city leaves those out.
enum class Underside : uint8_t { Closed, Open };

class MeshBuilder {
  public:
    /// Eight corners of a hull: bottom four then top four, each counter-clockwise seen from above starting
    /// at the back left (-x, -z).
    using Hull = std::array<Vec3, 8>;

    /// A unit cube (-0.5..0.5) through `transform`.
    void Box(const glm::mat4& transform, Color color, Surface surface = Surface::Plain,
             Underside underside = Underside::Closed);
    /// An axis-aligned box from its centre and full size.
    void Box(Vec3 center, Vec3 size, Color color, Surface surface = Surface::Plain);
    /// Any six-sided hull, each face flat.
    void AddHull(const Hull& corners, Color color, Surface surface = Surface::Plain,
                 Underside underside = Underside::Closed);
    /// A box whose top face is `topScale` of the bottom (x, z) and shifted by `topShift` along z: car
    /// cabins, roofs.
    void TaperedBox(Vec3 center, Vec3 size, Vec2 topScale, float topShift, Color color,
                    Surface surface = Surface::Plain);
    /// A unit cylinder (radius 0.5, height 1, centred, axis y) of `sides` sides through `transform`.
    void Cylinder(const glm::mat4& transform, int sides, Color color, Surface surface = Surface::Plain,
                  Underside underside = Underside::Closed);
    /// A flat quadrilateral facing `normal`; corners in order round it.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Surface surface = Surface::Plain);
    /// A horizontal rectangle at height y, turned by `yawDegrees`.
    void GroundRect(Vec3 center, Vec2 size, float yawDegrees, Color color, Surface surface = Surface::Plain);
    /// The same as cells of at most `cell` units a side, so that what is worked out per vertex (fog) is
    /// close enough everywhere on a long road. When `keep` is given, a cell is made only if it keeps the
    /// cell's bounds on the ground (low and high x and z).
    void GroundGrid(Vec3 center, Vec2 size, float yawDegrees, float cell, Color color,
                    Surface surface = Surface::Plain, const std::function<bool(Vec2, Vec2)>& keep = {},
                    const GridCuts& cuts = {});
    /// A building's wall standing on the line from `bottomLeft` to `bottomRight` (as seen from outside),
    /// `height` tall, in pieces of at most `cell` units a side (for the per-vertex fog). Its windows are no
    /// geometry: the lit shader paints them from the facade coordinates.
    void Facade(Vec3 bottomLeft, Vec3 bottomRight, float height, float cell, Color wall);
    /// A flat disc at height y.
    void GroundDisc(Vec3 center, float radius, int sides, Color color, Surface surface = Surface::Plain);
    /// The side of a unit cylinder without caps, its colour fading from `bottom` to `top` (light columns).
    void Tube(int sides, Color bottom, Color top, Surface surface);

    /// Whether the pieces made from now on cast shadows (on unless turned off): details that lie within
    /// the shadow of the rest (a wheel's hub inside its tyre) cost the shadow map work for nothing.
    void CastShadows(bool on) { castsShadows_ = on; }

    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool empty() const { return indices_.empty(); }
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }

  private:
    uint32_t Vertex(Vec3 p, Vec3 n, Color c, Surface s, const uint16_t* facade = nullptr);
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Surface surface);

    std::vector<MeshVertex> vertices_;
    bool castsShadows_ = true;
    std::vector<uint32_t> indices_;
};

/// A colour channel (0..1, clamped) as a byte.
uint8_t ColorByte(float channel);

/// A transform of translation, rotation about y (degrees) and scale.
glm::mat4 PlaceYaw(Vec3 position, float yawDegrees, Vec3 scale = {1, 1, 1});

}  // namespace citydrive
