#pragma once
#include <string>

namespace citydrive {

class Engine;
struct RunOptions;

/// Loads the first scene of a run: `--scene NAME` through the scene manager, `--scene-file PATH` from that
/// file, otherwise the first scene of the build list. False with the reason in `error` when it cannot; the
/// engine then keeps its empty scene.
bool LoadFirstScene(Engine& engine, const RunOptions& options, std::string& error);

}  // namespace citydrive
