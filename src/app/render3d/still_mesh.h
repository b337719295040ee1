#pragma once
// The still city on the GPU as one vertex and one index buffer, its triangles sorted into square cells of
// the ground so that a frame draws only the cells its camera (or the sun's shadow map) sees: a run of
// neighbouring cells is one draw. The triangles come in parts, each in cells: the buildings' walls and the
// rest of what casts shadows (the shadow pass takes those two alone), what shines (water), and the plain
// ground; each part is drawn with a program that does only what its surfaces need.
#include <array>
#include <vector>

#include "app/render3d/gpu_mesh.h"
#include "app/render3d/view_frustum.h"

namespace citydrive {

/// A part of the still city, in the order it is drawn.
enum class StillPart {
    Walls,    ///< building walls (Surface::Facade), windows painted by their shader; casts shadows
    Casters,  ///< the rest of the buildings, plain surfaces; casts shadows
    Shiny,    ///< what lies on the ground in any other surface (water's glass); casts no shadow
    Ground,   ///< the plain ground; casts no shadow
    Count,
};

class StillMesh {
  public:
    /// Side of a cell, world units: a top-down view spans a few, so most of a big city is left out.
    static constexpr float kCell = 32.0f;

    /// Uploads `mesh`, whose first `casterIndices` indices are the shadow casters.
    void Upload(const MeshBuilder& mesh, size_t casterIndices);
    /// Draws the cells of `part` that `frustum` sees (`depthOnly` for the shadow map's program); returns the
    /// draw calls made.
    int Draw(const ViewFrustum& frustum, StillPart part, bool depthOnly = false) const;
    /// Draws the casters (walls and the rest) for the shadow map, depth only: the cells in the sun's view
    /// `light` whose shadows (cast away from `towardsSun`, down to the ground) can fall into `camera`'s.
    int DrawCasters(const ViewFrustum& light, const ViewFrustum& camera, Vec3 towardsSun) const;
    size_t triangles() const { return mesh_.triangles(); }

  private:
    struct Cell {
        size_t first = 0, count = 0;  ///< its indices in the index buffer
        Vec3 low{0}, high{0};         ///< bounds of its triangles
    };
    /// Sorts the triangles that start at `triangles` (index offsets) into cells, appending their indices and
    /// cells.
    static void SortIntoCells(const MeshBuilder& mesh, const std::vector<size_t>& triangles,
                              std::vector<uint32_t>& indices, std::vector<Cell>& cells);
    /// Draws the cells `drawn` keeps, neighbours in one call.
    template <class Keep>
    int DrawCells(const std::vector<Cell>& cells, Keep drawn, bool depthOnly) const;

    GpuMesh mesh_;
    std::array<std::vector<Cell>, static_cast<size_t>(StillPart::Count)> parts_;
};

}  // namespace citydrive
