/*
 * Turns a triangle list into GPU buffers and draws it, either once as it stands or many times with
 * a matrix, tint and parameters for each instance. Upload welds equal vertices, derives a second
 * index list for depth-only passes and stores both lists back to back in one buffer. The draws
 * pick a list by offset, so the two must stay equal in length and triangle order. All calls that
 * touch GL need the owning context current, and BindMeshAttributes gives programs the attribute
 * numbers that the vertex array uses.
 */
#include "app/render3d/gpu_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace citydrive {

namespace {

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// The bytes of a value as a key (MeshVertex has no padding: its fields fill its 32 bytes).
template <class T>
std::string_view BytesOf(const T& value) {
    // The view points into the value itself, so the vertex list must neither move nor change while
    // a map holds such keys.
    return {reinterpret_cast<const char*>(&value), sizeof(T)};
}

/// Welds vertices that are equal to the last byte: `indices` are renamed to the welded list, returned.
std::vector<MeshVertex> Weld(const std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
    std::vector<MeshVertex> welded;
    welded.reserve(vertices.size());
    // Maps each old vertex number to its welded one. For vertices A, B, A the welded list is A, B
    // and this holds 0, 1, 0, so the indices 0, 1, 2 become 0, 1, 0.
    std::vector<uint32_t> renamed(vertices.size());
    std::unordered_map<std::string_view, uint32_t> seen;
    seen.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const auto [at, added] = seen.try_emplace(BytesOf(vertices[i]), static_cast<uint32_t>(welded.size()));
        if (added) welded.push_back(vertices[i]);
        renamed[i] = at->second;
    }
    for (uint32_t& index : indices) index = renamed[index];
    return welded;
}

/// The same triangles with every corner naming the first vertex at its position; those that cast no shadow
/// shrink to a point.
std::vector<uint32_t> ByPosition(const std::vector<MeshVertex>& vertices,
                                 const std::vector<uint32_t>& indices) {
    // Corners that differ only in normal, colour or surface come to share one vertex here, so a
    // depth pass has fewer distinct vertices to transform.
    std::vector<uint32_t> first(vertices.size());
    std::unordered_map<std::string_view, uint32_t> seen;
    seen.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        first[i] = seen.try_emplace(BytesOf(vertices[i].position), static_cast<uint32_t>(i)).first->second;
    std::vector<uint32_t> out;
    out.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // The first corner's flag decides for the whole triangle.
        const bool casts = vertices[indices[i]].surface[1] == 0;
        // A triangle that casts nothing repeats its first corner three times and covers no pixels.
        // Dropping it instead would shift the later ones, and a range given to Draw would no
        // longer mean the same triangles in both lists.
        for (size_t corner = 0; corner < 3; ++corner) out.push_back(first[indices[casts ? i + corner : i]]);
    }
    return out;
}

}  // namespace

// glm stores columns, hence m[c][r]. Only the top three rows are kept, with the translation in
// elements 3, 7 and 11; the last row is taken to be 0, 0, 0, 1, so a projection does not fit in
// here.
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

// Bound locations take effect when a program is next linked, so this has to run before the link.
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

void GpuMesh::Upload(const std::vector<MeshVertex>& source, const std::vector<uint32_t>& sourceIndices) {
    // A copy, because Weld renames the indices in place.
    std::vector<uint32_t> indices = sourceIndices;
    const std::vector<MeshVertex> vertices = Weld(source, indices);
    const std::vector<uint32_t> depthIndices = ByPosition(vertices, indices);
    // Names and attribute layout are made once. A later upload refills the same buffers, so the
    // pointers recorded in the vertex array stay valid.
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertices_);
        glGenBuffers(1, &indices_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertices_);
        // The vertex array records this binding, so it must be made while vao_ is bound.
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
        // Not normalised: the shader gets the first surface byte as a plain number from 0 to 255.
        // The facade values below are passed unscaled in the same way.
        glVertexAttribPointer(kAttrSurface, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, surface)));
        glEnableVertexAttribArray(kAttrFacade);
        glVertexAttribPointer(kAttrFacade, 4, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                              Offset(offsetof(MeshVertex, facade)));
        // These advance once per instance instead of once per vertex. The loop relies on the
        // numbers from kAttrRow0 to kAttrParams being consecutive and holding instance attributes
        // alone.
        for (GLuint a = kAttrRow0; a <= kAttrParams; ++a) glVertexAttribDivisor(a, 1);
        glBindVertexArray(0);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // Both lists in one buffer: the depth-only one after the other.
    const size_t listBytes = indices.size() * sizeof(uint32_t);
    // Reserves room for both lists without filling it; the two halves are written next.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * listBytes), nullptr, GL_STATIC_DRAW);
    if (listBytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(listBytes), indices.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(listBytes),
                        static_cast<GLsizeiptr>(listBytes), depthIndices.data());
    }
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(indices.size());
    vertexCount_ = vertices.size();
}

void GpuMesh::Draw(size_t first, size_t count, bool depthOnly) const {
    const size_t total = static_cast<size_t>(indexCount_);
    if (first >= total) return;
    // Clamped by subtraction, so a huge count means "to the end" without overflowing. With 36
    // indices, first 30 and count 20 draw 6.
    count = std::min(count, total - first);
    if (count == 0) return;
    glBindVertexArray(vao_);
    // DrawInstanced leaves these arrays enabled in the vertex array. Switched off, they yield the
    // constants set below: an identity matrix, a white tint and zero parameters. The constants
    // belong to the context, not the vertex array, so they are set again for each draw.
    for (GLuint a = kAttrRow0; a <= kAttrParams; ++a) glDisableVertexAttribArray(a);
    glVertexAttrib4f(kAttrRow0, 1, 0, 0, 0);
    glVertexAttrib4f(kAttrRow1, 0, 1, 0, 0);
    glVertexAttrib4f(kAttrRow2, 0, 0, 1, 0);
    glVertexAttrib4f(kAttrTint, 1, 1, 1, 1);
    glVertexAttrib4f(kAttrParams, 0, 0, 0, 0);
    // Skips the full list: with 36 indices, first 6 becomes 42, which is byte 168.
    if (depthOnly) first += total;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   Offset(first * sizeof(uint32_t)));
    glBindVertexArray(0);
}

// Draws the whole mesh for each instance; `first` and `count` number instances here, not indices
// as in Draw. The buffer must hold at least first + count of them.
void GpuMesh::DrawInstanced(GLuint instances, size_t first, size_t count, bool depthOnly) const {
    if (empty() || count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const GLsizei stride = sizeof(MeshInstance);
    // OpenGL ES 3.0 has no base instance argument for draws, so the attribute pointers themselves
    // start at the first instance wanted and are set anew each time.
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
    const size_t list = depthOnly ? static_cast<size_t>(indexCount_) * sizeof(uint32_t) : 0;
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, Offset(list),
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

}  // namespace citydrive
