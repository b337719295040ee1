#pragma once
// The still city on the GPU as one vertex and one index buffer, its triangles sorted into square cells of
// the ground so that a frame draws only the cells its camera (or the sun's shadow map) sees: a run of
// neighbouring cells is one draw. The casters (buildings) come first, the ground after, each in cells, so
// the shadow pass can take the casters alone.
#include <vector>

#include "app/render3d/gpu_mesh.h"
#include "app/render3d/view_frustum.h"

namespace citydrive {

class StillMesh {
  public:
    /// Side of a cell, world units: a top-down view spans a few, so most of a big city is left out.
    static constexpr float kCell = 32.0f;

    /// Uploads `mesh`, whose first `casterIndices` indices are the shadow casters.
    void Upload(const MeshBuilder& mesh, size_t casterIndices);
    /// Draws the cells `frustum` sees, the casters alone or everything; returns the draw calls made.
    int Draw(const ViewFrustum& frustum, bool castersOnly) const;
    size_t triangles() const { return mesh_.triangles(); }

  private:
    struct Cell {
        size_t first = 0, count = 0;  ///< its indices in the index buffer
        Vec3 low{0}, high{0};         ///< bounds of its triangles
    };
    /// Sorts the triangles of indices [begin, end) into cells, appending their indices and cells.
    static void SortIntoCells(const MeshBuilder& mesh, size_t begin, size_t end,
                              std::vector<uint32_t>& indices, std::vector<Cell>& cells);
    int DrawCells(const std::vector<Cell>& cells, const ViewFrustum& frustum) const;

    GpuMesh mesh_;
    std::vector<Cell> casters_, ground_;
};

}  // namespace citydrive
