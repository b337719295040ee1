#pragma once
// A mesh on the GPU (vertex and index buffers in a vertex array) and the per-instance record that
// instanced draws read beside it: a 3x4 model matrix, a colour and four parameters (lamps, siren phase).
// The driver shades a vertex once for all the triangles of a draw that name it, so the upload welds equal
// vertices into one, and keeps a second list of the same triangles for depth-only drawing in which every
// corner names the first vertex at its position (a box's 24 corners are 8 points to the shadow map) and the
// triangles that cast no shadow are left as points, which the driver drops at once (the two lists keep one
// layout, so a range of one is the same triangles in the other).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/render3d/gl.h"
#include "app/render3d/mesh_builder.h"

namespace citydrive {

/// One drawn copy of a mesh.
struct MeshInstance {
    float rows[12];    ///< the model matrix's first three rows (the fourth is 0 0 0 1)
    uint8_t color[4];  ///< RGBA tint for Paint and Glow surfaces
    float params[4];   ///< brake (0/1), head lamps (0/1), siren phase (0: off, else 0..1 + 1), dents (0..1)
};

/// A model matrix and colour as an instance record.
MeshInstance MakeInstance(const glm::mat4& model, Color color, glm::vec4 params = glm::vec4(0.0f));

/// Attribute locations shared by every program: vertex then instance attributes.
enum MeshAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrColor = 2,
    kAttrSurface = 3,
    kAttrRow0 = 4,
    kAttrRow1 = 5,
    kAttrRow2 = 6,
    kAttrTint = 7,
    kAttrParams = 8,
    kAttrFacade = 9,
};
/// Binds the attribute names the shaders use to those locations (before linking).
void BindMeshAttributes(GLuint program);

class GpuMesh {
  public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    /// Uploads (or replaces) the geometry.
    void Upload(const MeshBuilder& mesh) { Upload(mesh.vertices(), mesh.indices()); }
    void Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices);
    bool empty() const { return indexCount_ == 0; }
    size_t triangles() const { return static_cast<size_t>(indexCount_) / 3; }

    /// One copy with the identity transform and a white tint of `count` indices from `first`; `depthOnly`
    /// for a program that reads nothing but the position (the shadow map's).
    void Draw(size_t first, size_t count, bool depthOnly = false) const;
    /// `count` copies whose records start at `first` in `instances` (a buffer of MeshInstance).
    void DrawInstanced(GLuint instances, size_t first, size_t count, bool depthOnly = false) const;
    /// Vertices kept on the GPU after welding.
    size_t vertices() const { return vertexCount_; }

  private:
    GLuint vao_ = 0, vertices_ = 0, indices_ = 0;
    GLsizei indexCount_ = 0;  ///< of each of the two lists (shading, depth only)
    size_t vertexCount_ = 0;
};

}  // namespace citydrive
