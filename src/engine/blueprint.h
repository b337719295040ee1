#pragma once
#include <memory>

namespace citydrive {

class SceneFile;
struct ObjectDescription;

/// How the scene loader built an object, so that Instantiate can build it again: the file's description
/// of the object (and its children), and the file it came from for its assets and templates.
struct Blueprint {
    std::shared_ptr<const SceneFile> file;    ///< the file; keeps `desc` alive
    const ObjectDescription* desc = nullptr;  ///< the object's description
    bool prefab = false;                      ///< the inactive copy of a template kept for Instantiate
};

}  // namespace citydrive
