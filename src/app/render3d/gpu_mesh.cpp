#include "app/render3d/gpu_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace citydrive {

namespace {

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

MeshInstance MakeInstance(const glm::mat4& m, Color color, glm::vec4 params) {
    MeshInstance out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) out.rows[r * 4 + c] = m[c][r];
    out.color[0] = ColorByte(color.r);
    out.color[1] = ColorByte(color.g);
    out.color[2] = ColorByte(color.b);
    out.color[3] = ColorByte(color.a);
    for (int i = 0; i < 4; ++i) out.params[i] = params[i];
    return out;
}

void BindMeshAttributes(GLuint program) {
    glBindAttribLocation(program, kAttrPosition, "aPosition");
    glBindAttribLocation(program, kAttrNormal, "aNormal");
    glBindAttribLocation(program, kAttrColor, "aColor");
    glBindAttribLocation(program, kAttrSurface, "aSurface");
    glBindAttribLocation(program, kAttrRow0, "aRow0");
    glBindAttribLocation(program, kAttrRow1, "aRow1");
    glBindAttribLocation(program, kAttrRow2, "aRow2");
    glBindAttribLocation(program, kAttrTint, "aTint");
    glBindAttribLocation(program, kAttrParams, "aParams");
    glBindAttribLocation(program, kAttrFacade, "aFacade");
}

GpuMesh::~GpuMesh() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertices_) glDeleteBuffers(1, &vertices_);
    if (indices_) glDeleteBuffers(1, &indices_);
}

void GpuMesh::Upload(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(kAttrPosition);
        glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(kAttrNormal);
        glVertexAttribPointer(kAttrNormal, 3, GL_BYTE, GL_TRUE, stride, Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(kAttrColor);
        glVertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              Offset(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(kAttrSurface);
        glVertexAttribPointer(kAttrSurface, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, surface)));
        glEnableVertexAttribArray(kAttrFacade);
        glVertexAttribPointer(kAttrFacade, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, facade)));
        for (GLuint a = kAttrRow0; a <= kAttrParams; ++a) glVertexAttribDivisor(a, 1);
        glBindVertexArray(0);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(indices.size());
}

void GpuMesh::Draw(size_t first, size_t count) const {
    const size_t total = static_cast<size_t>(indexCount_);
    if (first >= total) return;
    count = std::min(count, total - first);
    if (count == 0) return;
    glBindVertexArray(vao_);
    for (GLuint a = kAttrRow0; a <= kAttrParams; ++a) glDisableVertexAttribArray(a);
    glVertexAttrib4f(kAttrRow0, 1, 0, 0, 0);
    glVertexAttrib4f(kAttrRow1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttrRow2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttrTint, 1, 1, 1, 1);
    glVertexAttrib4f(kAttrParams, 0, 0, 0, 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   Offset(first * sizeof(uint32_t)));
    glBindVertexArray(0);
}

void GpuMesh::DrawInstanced(GLuint instances, size_t first, size_t count) const {
    if (empty() || count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = sizeof(MeshInstance);
    const size_t base = first * sizeof(MeshInstance);
    for (GLuint r = 0; r < 3; ++r) {
        glEnableVertexAttribArray(kAttrRow0 + r);
        glVertexAttribPointer(kAttrRow0 + r, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(MeshInstance, rows) + r * 4 * sizeof(float)));
    }
    glEnableVertexAttribArray(kAttrTint);
    glVertexAttribPointer(kAttrTint, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(base + offsetof(MeshInstance, color)));
    glEnableVertexAttribArray(kAttrParams);
    glVertexAttribPointer(kAttrParams, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(MeshInstance, params)));
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace citydrive
