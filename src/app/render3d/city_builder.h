#pragma once
// The still city as one mesh, built once from the scene's ground and buildings and rebuilt only when they
// change: roads with edge lines and zebra crossings where two roads meet (the scene's own lines on a road
// stop before them), pavements raised on kerbs, grass, water, and buildings as blocks with rows of windows,
// a parapet and a few things on the roof.
#include <vector>

#include "app/render3d/frame_scene.h"
#include "app/render3d/mesh_builder.h"

namespace citydrive {

/// A text on a board in the world (a place's name), drawn by the sign pass.
struct SignPlace {
    std::string text;
    glm::mat4 board{1.0f};  ///< unit quad (-0.5..0.5 in x and y, facing +z) to the board in the world
    Color background;
    Color ink;
    bool twoSided = false;  ///< text on the back too (boards that stand in the world)
    bool facesEye = false;  ///< turned to the eye each frame: its text stands a hair towards the eye
};

class CityBuilder {
  public:
    /// Heights of the ground's layers, world units.
    static constexpr float kRoadTop = 0.02f;
    static constexpr float kPavementTop = 0.14f;

    /// Builds the mesh: first the pieces that cast shadows (buildings; their first `casterIndices` indices),
    /// then the ground, which only receives them.
    static void Build(const FrameScene& scene, MeshBuilder& mesh, std::vector<SignPlace>& signs,
                      size_t& casterIndices);

  private:
    /// An opaque, axis-aligned flat piece of the ground: what lies wholly under it (by a margin) never shows.
    struct Cover {
        float x0, x1, z0, z1, top;
    };
    static std::vector<Cover> Covers(const std::vector<GroundPiece>& ground);
    /// Whether the rectangle from `low` to `high` (x and z) at `height` lies wholly under covers above it.
    static bool Hidden(Vec2 low, Vec2 high, float height, const std::vector<Cover>& covers);
    /// Cuts for the grid of piece `g`'s face at `height` along the edges of the covers over it (none for a
    /// turned or round piece, or one under too many covers), so its cells end where they start hiding it.
    static GridCuts CutsUnder(const GroundPiece& g, float height, const std::vector<Cover>& covers);
    static void Ground(const GroundPiece& piece, const std::vector<Cover>& covers, MeshBuilder& mesh,
                       std::vector<SignPlace>& signs);
    static void Crossings(const std::vector<GroundPiece>& ground, MeshBuilder& mesh);
    static void Marking(const GroundPiece& g, const std::vector<GroundPiece>& ground, MeshBuilder& mesh);
    static void Building(const BuildingPiece& b, MeshBuilder& mesh, std::vector<SignPlace>& signs);
};

}  // namespace citydrive
