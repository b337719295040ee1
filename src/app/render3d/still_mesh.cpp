/*
 * Splits a mesh into parts by surface and each part into ground cells, then draws only the cells a
 * test accepts. Upload picks the part of every triangle and lets SortIntoCells append the
 * reordered indices to one shared list, so a cell is just a range in the index buffer plus its
 * bounds. Draw and DrawCasters differ in the test they hand to DrawCells, which joins adjoining
 * ranges into single draws. The ranges describe the last uploaded mesh, so cells and index buffer
 * must be replaced together.
 */
#include "app/render3d/still_mesh.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace citydrive {

namespace {

Vec3 PositionOf(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

}  // namespace

void StillMesh::SortIntoCells(const MeshBuilder& mesh, const std::vector<size_t>& triangles,
                              std::vector<uint32_t>& indices, std::vector<Cell>& cells) {
    const std::vector<uint32_t>& source = mesh.indices();
    const std::vector<MeshVertex>& vertices = mesh.vertices();
    // Each triangle goes to the cell under its centre; the cell's bounds grow to hold all of it. Within a
    // cell the triangles keep the order they were made in (the top layers of the ground first).
    struct Placed {
        std::pair<int, int> cell;  ///< row (z) then column (x)
        size_t at;
    };
    std::vector<Placed> placed;
    placed.reserve(triangles.size());
    for (size_t i : triangles) {
        const Vec3 centre = (PositionOf(vertices[source[i]]) + PositionOf(vertices[source[i + 1]]) +
                             PositionOf(vertices[source[i + 2]])) /
                            3.0f;
        // Floor rather than a plain cast: x = -5 belongs to column -1, while a cast would round it
        // to 0 and make the cells around the origin double width.
        placed.push_back(
            {{static_cast<int>(std::floor(centre.z / kCell)), static_cast<int>(std::floor(centre.x / kCell))},
             i});
    }
    // Sorting by row, then column puts cells that are neighbours along x next to each other in the
    // index buffer, which is what lets DrawCells merge them. The sort must be stable to keep the
    // order within a cell.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.cell < b.cell; });
    for (size_t k = 0; k < placed.size(); ++k) {
        if (k == 0 || placed[k].cell != placed[k - 1].cell) {
            Cell cell;
            // Counted from the start of the shared list, which already holds the earlier parts.
            cell.first = indices.size();
            // The bounds start at a real corner; starting from zero would stretch every box to the
            // world's origin.
            cell.low = cell.high = PositionOf(vertices[source[placed[k].at]]);
            cells.push_back(cell);
        }
        Cell& cell = cells.back();
        for (size_t corner = 0; corner < 3; ++corner) {
            const uint32_t index = source[placed[k].at + corner];
            const Vec3 p = PositionOf(vertices[index]);
            cell.low = glm::min(cell.low, p);
            cell.high = glm::max(cell.high, p);
            indices.push_back(index);
        }
        cell.count += 3;
    }
}

void StillMesh::Upload(const MeshBuilder& mesh, size_t casterIndices) {
    const std::vector<uint32_t>& source = mesh.indices();
    std::array<std::vector<size_t>, static_cast<size_t>(StillPart::Count)> triangles;
    // An incomplete triangle at the end of the indices is left out.
    for (size_t i = 0; i + 2 < source.size(); i += 3) {
        // The first corner's surface decides for the whole triangle. Position in the mesh matters
        // for plain surfaces only: with casterIndices 300, a plain triangle at index 297 is a
        // caster and one at 300 is ground.
        const auto surface = static_cast<Surface>(mesh.vertices()[source[i]].surface[0]);
        const StillPart part = surface == Surface::Facade  ? StillPart::Walls
                               : IsGroundSurface(surface)  ? StillPart::Ground
                               : surface != Surface::Plain ? StillPart::Shiny
                               : i < casterIndices         ? StillPart::Casters
                                                           : StillPart::Ground;
        triangles[static_cast<size_t>(part)].push_back(i);
    }
    std::vector<uint32_t> indices;
    indices.reserve(source.size());
    for (size_t p = 0; p < parts_.size(); ++p) {
        // Cells of an earlier upload would point into the old index buffer.
        parts_[p].clear();
        SortIntoCells(mesh, triangles[p], indices, parts_[p]);
    }
    mesh_.Upload(mesh.vertices(), indices);
}

// Ranges (first, count) of 0,6 and 6,9 and 15,3 and 18,6 with only the third refused give two
// draws: 15 indices from 0, then 6 from 18. A refused cell ends the run, since its indices lie
// between its neighbours'.
template <class Keep>
int StillMesh::DrawCells(const std::vector<Cell>& cells, Keep drawn, bool depthOnly) const {
    int draws = 0;
    size_t runFirst = 0, runCount = 0;
    auto flush = [&] {
        if (runCount == 0) return;
        mesh_.Draw(runFirst, runCount, depthOnly);
        ++draws;
        runCount = 0;
    };
    for (const Cell& cell : cells) {
        if (!drawn(cell)) {
            flush();
            continue;
        }
        if (runCount > 0 && runFirst + runCount == cell.first) {
            runCount += cell.count;
            continue;
        }
        flush();
        runFirst = cell.first;
        runCount = cell.count;
    }
    // The last run has no later cell to end it.
    flush();
    return draws;
}

int StillMesh::Draw(const ViewFrustum& frustum, StillPart part, bool depthOnly) const {
    return DrawCells(
        parts_[static_cast<size_t>(part)],
        [&](const Cell& cell) { return frustum.Sees(cell.low, cell.high); }, depthOnly);
}

int StillMesh::DrawCasters(const ViewFrustum& light, const ViewFrustum& camera, Vec3 towardsSun) const {
    // A cell's shadow lies within its box swept away from the sun until its top reaches the ground.
    const float up = std::max(towardsSun.y, 0.05f);
    auto casts = [&](const Cell& cell) {
        if (!light.Sees(cell.low, cell.high)) return false;
        // With towardsSun (0.6, 0.8, 0) and a top at 8, the factor is 10 and the sweep (-6, -8,
        // 0): the shadow reaches 6 units towards -x.
        const Vec3 sweep = -towardsSun * (std::max(cell.high.y, 0.0f) / up);
        Vec3 low = glm::min(cell.low, cell.low + sweep), high = glm::max(cell.high, cell.high + sweep);
        // The box must include ground level even where the limited sweep stops short of it.
        low.y = std::min(low.y, 0.0f);
        return camera.Sees(low, high);
    };
    int draws = 0;
    for (StillPart part : {StillPart::Walls, StillPart::Casters})
        draws += DrawCells(parts_[static_cast<size_t>(part)], casts, true);
    return draws;
}

}  // namespace citydrive
