#pragma once
// Builds a Scene from a scene file (format: ARCHITECTURE.md, "Scene file format"), in steps that can be
// spread over frames:
//
//   read the file → parse the JSON → describe (assets, templates, objects; every key, type and field name
//   checked) → create the objects and their components → read every field (references resolved now,
//   since every object exists) → hand over
//
// Every problem of the file is collected, each as "<file>: <JSON path>: <what was expected>". A file with any
// problem yields no scene at all: the half-built one is dropped without having woken, so nothing of it runs.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene_error_list.h"

namespace citydrive {

class Engine;
class Scene;
class SceneFile;
class SceneBuilder;

/// What a whole load gives: the scene (asleep, not yet handed to the engine) or every problem found.
struct SceneLoadResult {
    std::unique_ptr<Scene> scene;     ///< null when the file has problems
    std::vector<std::string> errors;  ///< every problem, in file order as far as it goes
    bool ok() const { return scene != nullptr; }
};

class SceneLoader {
  public:
    /// Objects (or components) handled per step; a step is one frame's share of an asynchronous load.
    static constexpr size_t kStepBudget = 256;
    /// Larger files are refused before reading; a scene file is a few hundred kilobytes.
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    /// JSON nested deeper than this is refused (the deepest real scene needs a few dozen levels).
    static constexpr int kMaxDepth = 200;

    /// A load of the file at `path`. `label` names the file in messages (default: its file name); the scene
    /// is called `sceneName` (default: the file name without ".json").
    static std::unique_ptr<SceneLoader> FromFile(Engine& engine, const std::filesystem::path& path,
                                                 std::string label = {}, std::string sceneName = {},
                                                 int buildIndex = -1);
    /// A load of scene text given in code (tests, tools).
    static std::unique_ptr<SceneLoader> FromText(Engine& engine, std::string text, std::string label,
                                                 std::string sceneName = {}, int buildIndex = -1);
    /// The whole load at once.
    static SceneLoadResult LoadFile(Engine& engine, const std::filesystem::path& path, std::string label = {},
                                    std::string sceneName = {}, int buildIndex = -1);
    static SceneLoadResult LoadText(Engine& engine, std::string text, std::string label,
                                    std::string sceneName = {}, int buildIndex = -1);

    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    /// Does the next share of the work; true once finished, with or without problems.
    bool Step(size_t budget = kStepBudget);
    /// Runs every remaining step.
    void Finish();
    bool done() const { return phase_ == Phase::Done; }
    bool failed() const { return done() && !errors_.empty(); }
    /// How far the build is, 0 to 1.
    float progress() const;
    const std::vector<std::string>& errors() const { return errors_.list(); }
    const std::string& sceneName() const;
    /// The built scene, asleep, once done without problems; null otherwise. Handed over once.
    std::unique_ptr<Scene> TakeScene();
    SceneLoadResult TakeResult();

  private:
    enum class Phase { Read, Parse, Describe, Create, Resolve, Done };
    SceneLoader(Engine& engine, std::string label, std::string sceneName, int buildIndex);
    void Read();
    void Parse();
    void Describe();
    void Complete();

    Engine& engine_;
    Phase phase_ = Phase::Read;
    std::filesystem::path path_;
    bool fromFile_ = false;
    std::string text_;
    nlohmann::json document_;
    std::shared_ptr<SceneFile> file_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneBuilder> builder_;
    int buildIndex_;
    SceneErrorList errors_;
    size_t totalObjects_ = 0;
    size_t totalComponents_ = 0;
    size_t createdObjects_ = 0;
    size_t resolvedComponents_ = 0;
};

}  // namespace citydrive
