/*
 * Turns a scene name, a build index, a path or the active scene into a Target, then loads it at
 * once or over several frames. The Locate functions fill the Target, or leave the reason in
 * lastErrors_ through Refuse. A blocking load goes through LoadNow straight to
 * Engine::ChangeScene. An asynchronous one becomes an AsyncOperation in queue_, and OnFrameEnd
 * steps the front one until its scene can be handed over. A failed build never reaches ChangeScene
 * on either path. Build indices are worked out from the disk whenever they are needed, not cached.
 */
#include "engine/scene_manager.h"

#include <algorithm>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/element_at.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/scene.h"
#include "engine/scene_file.h"
#include "engine/scene_loader.h"
#include "engine/scene_messages.h"
#include "platform/assets_directory.h"
#include "platform/input_file.h"

namespace citydrive {

namespace {
constexpr const char* kBuildListFile = "build.json";

// The error_code overload makes a folder that cannot be opened an empty list instead of an
// exception. The build list file lies in the same folder and is skipped, so it never counts as a
// scene.
std::vector<std::string> ScenesInFolder(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const auto& p = entry.path();
        if (p.extension() != ".json" || p.filename() == kBuildListFile) continue;
        if (!entry.is_regular_file(error)) continue;
        const std::string stem = p.stem().string();
        if (SceneManager::IsValidSceneName(stem)) names.push_back(stem);
    }
    // Directory iteration has no defined order, so sorting is what keeps the build indices stable
    // between runs. The order is by character code: "Zoo" comes before "city".
    std::sort(names.begin(), names.end());
    return names;
}

/// The build list file, or nothing when there is none or it is unusable (then logged).
std::optional<std::vector<std::string>> ReadBuildList(const std::filesystem::path& directory) {
    const auto path = directory / kBuildListFile;
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) return std::nullopt;
    std::string error;
    const std::optional<nlohmann::json> list = SceneManager::ParseBuildList(path, error);
    std::vector<std::string> names;
    std::set<std::string, std::less<>> seen;
    // An empty array passes: it gives an empty build list, not the fallback to the folder.
    bool ok = list && list->is_array();
    for (size_t i = 0; ok && i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        // The order of the tests matters: get_ref throws on a value that is not a string. A
        // repeated name fails at the insert, so ["City", "City"] is rejected at index 1 and each
        // name has one index. The first bad entry ends the loop and the whole list is dropped.
        ok = entry.is_string() && SceneManager::IsValidSceneName(entry.get_ref<const std::string&>()) &&
             seen.insert(entry.get<std::string>()).second;
        if (ok) names.push_back(entry.get<std::string>());
    }
    if (!ok) {
        // ParseBuildList fills `error` when reading or parsing failed; still empty, it means valid
        // JSON of the wrong shape.
        Log::Errorf(
            "{}: {}; using the scenes of the folder in alphabetical order", path.string(),
            error.empty() ? "expected a list of distinct scene names such as [\"Splash\", \"City\"]" : error);
        return std::nullopt;
    }
    return names;
}
}  // namespace

SceneManager::SceneManager(Engine& engine) : engine_(engine), directory_(AssetsDirectory() / "scenes") {}

SceneManager::~SceneManager() {
    // Operations may be held by game code longer than the engine lives; the scenes they were building go now.
    for (auto& op : queue_) {
        op->loader_.reset();
        // Game code may still poll a held operation, so it must end as done with an error rather
        // than wait forever for a loader that is gone.
        if (!op->done_) {
            op->errors_ = {"the load of \"" + op->sceneName_ + "\" was cut short: the engine stopped"};
            op->done_ = true;
        }
    }
}

SceneManager& SceneManager::Current() {
    return Engine::Current().sceneManager();
}

std::optional<nlohmann::json> SceneManager::ParseBuildList(const std::filesystem::path& path,
                                                           std::string& error) {
    std::string why;
    const std::optional<std::string> text = InputFile::Read(path.string(), kMaxBuildListBytes, why);
    if (!text) {
        error = "cannot read the file: it " + why;
        return std::nullopt;
    }
    JsonReader::Result read = JsonReader::Parse(*text, kMaxBuildListDepth);
    if (!read.ok()) {
        error = read.error;
        return std::nullopt;
    }
    // The move is needed because a member of a local is not moved by a plain return; the document
    // would be copied.
    return std::move(read.document);
}

bool SceneManager::IsValidSceneName(std::string_view name) {
    if (name.empty()) return false;
    // The ranges are spelled out so that the locale has no say. Dots and slashes fail, so "City-2"
    // passes while "../City" and "City.json" do not.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Reads the disk on each call, so an edited list takes effect at the next load. Callers that need
// one consistent view should keep the returned copy.
std::vector<std::string> SceneManager::buildList() const {
    if (auto list = ReadBuildList(directory_)) return *list;
    return ScenesInFolder(directory_);
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const auto list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string SceneManager::activeSceneName() const {
    return engine_.activeScene().name();
}
int SceneManager::activeBuildIndex() const {
    return engine_.activeScene().buildIndex();
}

// Replaces the earlier errors instead of adding to them; Refused copies them into the operation it
// returns.
void SceneManager::Refuse(std::string message) {
    Log::Error(message);
    lastErrors_ = {std::move(message)};
}

// Checks the name before joining it to the folder path. `out` is complete only when this returns
// true; a missing file leaves it partly filled.
bool SceneManager::Locate(const std::string& name, Target& out) {
    if (!IsValidSceneName(name)) {
        Refuse("LoadScene: the scene name " + DescribeJson(nlohmann::json(name)) +
               " is refused: a scene name is letters, digits, '_' and '-', naming the file NAME.json in " +
               directory_.string());
        return false;
    }
    out.file = directory_ / (name + ".json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(out.file, error)) {
        // Suggestions come from the folder, not the build list, because a scene absent from the
        // list can still be loaded by name; its build index is then -1.
        const auto names = ScenesInFolder(directory_);
        Refuse("LoadScene: there is no scene \"" + name + "\" in " + directory_.string() +
               DidYouMean(name, names) + "; the scenes are " + JoinNames(names));
        return false;
    }
    out.label = name + ".json";
    out.name = name;
    out.buildIndex = BuildIndexOf(name);
    return true;
}

bool SceneManager::LocateIndex(int buildIndex, Target& out) {
    const auto list = buildList();
    if (!InRange(list, buildIndex)) {
        Refuse("LoadScene: there is no scene at build index " + std::to_string(buildIndex) +
               "; the build list is " + JoinNames(list));
        return false;
    }
    // Goes through Locate because a listed name may have no file; that is refused like any other
    // missing scene.
    return Locate(list[static_cast<size_t>(buildIndex)], out);
}

bool SceneManager::LocateActive(Target& out) {
    const Scene& active = engine_.activeScene();
    const auto& file = active.file();
    // A scene can have a file record without a path, and then there is nothing on disk to read
    // again.
    if (!file || file->path.empty()) {
        Refuse("ReloadActive: the active scene \"" + active.name() + "\" was not loaded from a scene file");
        return false;
    }
    out.file = file->path;
    out.label = file->label;
    out.name = active.name();
    out.buildIndex = active.buildIndex();
    return true;
}

void SceneManager::ReportFailure(const std::string& name, const std::vector<std::string>& errors) {
    for (const auto& e : errors) Log::Error(e);
    Log::Errorf("Scene \"{}\" was not loaded ({} problem{}); the running scene \"{}\" goes on", name,
                errors.size(), errors.size() == 1 ? "" : "s", engine_.activeScene().name());
    lastErrors_ = errors;
}

// Does not touch queue_: asynchronous loads already waiting stay there and can still replace this
// scene when their turn comes.
bool SceneManager::LoadNow(const Target& target) {
    SceneLoadResult result =
        SceneLoader::LoadFile(engine_, target.file, target.label, target.name, target.buildIndex);
    if (!result.ok()) {
        ReportFailure(target.name, result.errors);
        return false;
    }
    lastErrors_.clear();
    engine_.ChangeScene(std::move(result.scene));
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    Target target;
    return Locate(name, target) && LoadNow(target);
}

bool SceneManager::LoadScene(int buildIndex) {
    Target target;
    return LocateIndex(buildIndex, target) && LoadNow(target);
}

bool SceneManager::LoadSceneFile(const std::filesystem::path& file) {
    Target target;
    target.file = file;
    target.label = file.string();
    target.name = file.stem().string();
    // A file of the scene folder keeps its place in the build list.
    std::error_code error;
    // A bare "City.json" has an empty parent path, which means the working directory and has to be
    // written as "." for the comparison below.
    const std::filesystem::path folder =
        file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    // Compares the folders on disk, so different spellings of the same folder match. If the
    // comparison fails, the index stays -1.
    if (std::filesystem::equivalent(folder, directory_, error)) target.buildIndex = BuildIndexOf(target.name);
    return LoadNow(target);
}

bool SceneManager::ReloadActive() {
    Target target;
    return LocateActive(target) && LoadNow(target);
}

// Call right after a failed Locate, while lastErrors_ still holds the reason for this refusal.
std::shared_ptr<AsyncOperation> SceneManager::Refused(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = name;
    op->errors_ = lastErrors_;
    op->done_ = true;
    return op;
}

// No loading step runs here; the first comes with OnFrameEnd once the operation reaches the front.
// The queue shares ownership, so a caller that drops the pointer does not cancel the load.
std::shared_ptr<AsyncOperation> SceneManager::Enqueue(const Target& target) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName_ = target.name;
    op->loader_ = SceneLoader::FromFile(engine_, target.file, target.label, target.name, target.buildIndex);
    queue_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    Target target;
    return Locate(name, target) ? Enqueue(target) : Refused(name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Target target;
    // No scene name is known for a refused index, so the operation carries the number as its name.
    return LocateIndex(buildIndex, target) ? Enqueue(target) : Refused(std::to_string(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::ReloadActiveAsync() {
    Target target;
    return LocateActive(target) ? Enqueue(target) : Refused(engine_.activeScene().name());
}

// Handles one operation per call, in the states building, built and activated. An operation whose
// allowSceneActivation is false stays at the front and holds back all those behind it.
void SceneManager::OnFrameEnd() {
    if (queue_.empty()) return;
    AsyncOperation& op = *queue_.front();
    const int frame = engine_.time().frames();
    if (!op.built_) {
        op.loader_->Step();
        if (!op.loader_->done()) {
            // Building fills the range below 0.9: a loader at 0.5 shows 0.45, and one at 1.0 but
            // not yet done is held at 0.89. So 0.9 means built and waiting.
            op.progress_ = std::min(0.9f * op.loader_->progress(), 0.89f);
            return;
        }
        if (op.loader_->failed()) {
            op.errors_ = op.loader_->errors();
            op.loader_.reset();
            op.done_ = true;
            ReportFailure(op.sceneName_, op.errors_);
            // `op` refers to an object the queue may be the last to own, so the pop comes after
            // its last use.
            queue_.pop_front();
            return;
        }
        op.built_ = true;
        op.builtFrame_ = frame;
        op.progress_ = 0.9f;
        return;
    }
    // The finished build is shown at 0.9 for at least one frame before it replaces the running scene.
    if (op.builtFrame_ == frame || !op.allowSceneActivation) return;
    lastErrors_.clear();
    engine_.ChangeScene(op.loader_->TakeScene());
    // The loader can go only after TakeScene has moved the scene out of it.
    op.loader_.reset();
    op.progress_ = 1.0f;
    op.done_ = true;
    queue_.pop_front();
}

// The copy goes into the parent's scene, but the template is looked up in the active scene's file
// even when the parent belongs to another scene.
GameObject* SceneManager::InstantiateTemplate(std::string_view name, Transform* parent) {
    Scene& into = parent ? parent->gameObject().scene() : engine_.activeScene();
    const auto& file = engine_.activeScene().file();
    if (!file) {
        Log::Errorf(
            "InstantiateTemplate: the active scene \"{}\" was not loaded from a scene file, so it has no "
            "template \"{}\"",
            engine_.activeScene().name(), name);
        return nullptr;
    }
    return file->InstantiateTemplate(name, into, parent);
}

}  // namespace citydrive
