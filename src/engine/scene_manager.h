#pragma once
// Scenes by name. A scene NAME is the file NAME.json in the scene folder (assets/scenes unless told
// otherwise); names are letters, digits, '_' and '-' only, so no name reaches outside that folder. The build
// list (assets/scenes/build.json, e.g. ["Splash", "City"], else every scene alphabetically) gives each scene
// its build index.
//
// A load builds the whole new scene first; only a scene without a single problem replaces the running one,
// at the end of the frame. A failed load logs every problem and the running scene keeps running.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/async_operation.h"

namespace citydrive {

class Engine;
class GameObject;
class Transform;
struct SceneLoadResult;

class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The scene manager of the current engine.
    static SceneManager& Current();
    /// True for names of letters, digits, '_' and '-' (at least one).
    static bool IsValidSceneName(std::string_view name);

    /// Larger build list files are refused; a list names a few scenes.
    static constexpr size_t kMaxBuildListBytes = 1u << 20;
    /// Build lists nested deeper than this are refused (a list of names needs one level).
    static constexpr int kMaxBuildListDepth = 16;
    /// The JSON text of the build list file at `path`, not yet checked to be a list of names; nothing, with
    /// the cause in `error`, when it cannot be read (a folder, too large) or is not JSON.
    static std::optional<nlohmann::json> ParseBuildList(const std::filesystem::path& path,
                                                        std::string& error);

    void SetSceneDirectory(std::filesystem::path directory) { directory_ = std::move(directory); }
    const std::filesystem::path& sceneDirectory() const { return directory_; }
    /// Scene names in build order.
    std::vector<std::string> buildList() const;
    /// Position of `name` in the build list, -1 when it is not there.
    int BuildIndexOf(std::string_view name) const;

    /// Builds scene `name` now and swaps it in at the end of the frame (at once outside a frame).
    /// False (problems logged and kept in lastErrors) when refused or when the file has problems.
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);
    /// Loads a scene file by path (`play --scene-file`); the scene is named after the file.
    bool LoadSceneFile(const std::filesystem::path& file);
    /// Builds scene `name` over the next frames; see AsyncOperation. Never null: a refused name gives an
    /// operation that is already done and failed. Loads queue up and activate in the order asked.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Loads the active scene again from the file it came from.
    bool ReloadActive();
    std::shared_ptr<AsyncOperation> ReloadActiveAsync();

    std::string activeSceneName() const;
    int activeBuildIndex() const;
    /// The problems of the last load that failed (cleared by one that succeeds).
    const std::vector<std::string>& lastErrors() const { return lastErrors_; }
    /// Loads waiting or being built.
    size_t pendingLoads() const { return queue_.size(); }

    /// A new copy of template `name` of the active scene's file, under `parent` (or a root of the active
    /// scene), awake when active. Null (logged) when the active scene has no such template.
    GameObject* InstantiateTemplate(std::string_view name, Transform* parent = nullptr);

    /// Advances the load at the head of the queue by one frame's share; the engine calls it once per frame.
    void OnFrameEnd();

  private:
    struct Target {
        std::filesystem::path file;
        std::string label;
        std::string name;
        int buildIndex = -1;
    };
    bool Locate(const std::string& name, Target& out);
    bool LocateIndex(int buildIndex, Target& out);
    bool LocateActive(Target& out);
    bool LoadNow(const Target& target);
    std::shared_ptr<AsyncOperation> Enqueue(const Target& target);
    std::shared_ptr<AsyncOperation> Refused(const std::string& name);
    void Refuse(std::string message);
    void ReportFailure(const std::string& name, const std::vector<std::string>& errors);

    Engine& engine_;
    std::filesystem::path directory_;
    std::deque<std::shared_ptr<AsyncOperation>> queue_;
    std::vector<std::string> lastErrors_;
};

}  // namespace citydrive
