/*
 * Chooses the first scene by a fixed order of precedence: the builder function, then a scene file,
 * then a scene name, then the front of the build list. The first source that is set decides alone;
 * if it fails to load, the later ones are not tried.
 */
#include "app/scene_source.h"

#include "app/run_options.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"

namespace citydrive {

namespace {

std::string Problems(const SceneManager& scenes, const std::string& what) {
    std::string text = what;
    for (const std::string& e : scenes.lastErrors()) text += "\n  " + e;
    return text;
}

}  // namespace

bool LoadFirstScene(Engine& engine, const RunOptions& options, std::string& error) {
    if (options.sceneBuilder) {
        // The builder returns nothing, so it counts as successful and the file and name options
        // are ignored.
        options.sceneBuilder(engine);
        return true;
    }
    SceneManager& scenes = engine.sceneManager();
    if (!options.sceneFile.empty()) {
        if (scenes.LoadSceneFile(options.sceneFile)) return true;
        error = Problems(scenes, "cannot load the scene file " + options.sceneFile);
        return false;
    }
    std::string name = options.sceneName;
    if (name.empty()) {
        const std::vector<std::string> build = scenes.buildList();
        // An empty build list is no error: the run goes on with a warning and no scene loaded.
        if (build.empty()) {
            Log::Warningf("No scenes in {}; running an empty scene", scenes.sceneDirectory().string());
            return true;
        }
        name = build.front();
    }
    if (scenes.LoadScene(name)) return true;
    error = Problems(scenes, "cannot load the scene \"" + name + "\"");
    return false;
}

}  // namespace citydrive
