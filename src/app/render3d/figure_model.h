#pragma once
// Pedestrians and the walking player as small box figures whose limbs the animation moves: legs and arms
// swing while walking, one arm waves, idle figures breathe, a run-over one lies flat.
#include <vector>

#include "app/render3d/frame_scene.h"
#include "app/render3d/gpu_mesh.h"

namespace citydrive {

/// Appends the parts of `figure` at scene time `time` as instances of the unit paint box.
void AppendFigureParts(const FigureItem& figure, float time, std::vector<MeshInstance>& out);

/// Parts of one figure (head, torso, hips, two arms, two legs).
constexpr int kFigureParts = 7;

}  // namespace citydrive
