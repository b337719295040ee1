/*
 * Gives back the problems of one path as finished message strings, an empty list meaning none were
 * found. A file named build.json is examined entry by entry as a list of scene names; another path
 * is loaded as a scene into a temporary engine, and the load result's errors are passed on.
 */
#include "engine/scene_checker.h"

#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/scene_loader.h"
#include "engine/scene_manager.h"
#include "engine/scene_messages.h"

namespace citydrive {

namespace {
// A list that cannot be parsed or is not an array ends with a single message; after that, problems
// are gathered across all entries.
std::vector<std::string> CheckBuildList(const std::filesystem::path& path) {
    const std::string label = path.string();
    std::string error;
    const std::optional<nlohmann::json> list = SceneManager::ParseBuildList(path, error);
    if (!list) return {SceneMessage(label, "", error)};
    if (!list->is_array())
        return {SceneMessage(
            label, "",
            "expected a list of scene names such as [\"Splash\", \"City\"], got " + DescribeJson(*list))};
    std::vector<std::string> errors;
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = "[" + std::to_string(i) + "]";
        if (!(*list)[i].is_string() || !SceneManager::IsValidSceneName((*list)[i].get<std::string>())) {
            errors.push_back(SceneMessage(
                label, at,
                "expected a scene name of letters, digits, '_' and '-', got " + DescribeJson((*list)[i])));
            // A malformed entry never enters `seen`, so it cannot also count as a duplicate.
            continue;
        }
        const std::string name = (*list)[i].get<std::string>();
        if (!seen.insert(name).second) {
            errors.push_back(SceneMessage(label, at, "the scene \"" + name + "\" is listed twice"));
            continue;
        }
        // With an error code the test does not throw: a path that cannot be examined counts as
        // having no file.
        std::error_code missing;
        if (!std::filesystem::is_regular_file(path.parent_path() / (name + ".json"), missing))
            errors.push_back(SceneMessage(label, at, "there is no scene file " + name + ".json next to it"));
    }
    return errors;
}
}  // namespace

std::vector<std::string> SceneChecker::Check(const std::filesystem::path& path) {
    if (path.filename() == "build.json") return CheckBuildList(path);
    // A private engine: the check builds the scene asleep and drops it, touching no running game.
    Engine engine;
    SceneLoadResult result = SceneLoader::LoadFile(engine, path, path.string());
    return result.errors;
}

}  // namespace citydrive
