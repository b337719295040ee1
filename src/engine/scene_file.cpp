/*
 * Answers lookups by name in a file's expanded templates and keeps a table of non-owning pointers
 * to their prefab copies. That table is mutable, so prefabs can be registered and forgotten
 * through a const file, and instantiating a template leaves its description untouched.
 */
#include "engine/scene_file.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_builder.h"
#include "engine/scene_messages.h"

namespace citydrive {

const ObjectDescription* SceneFile::FindTemplate(std::string_view name) const {
    auto it = templates.find(name);
    return it == templates.end() ? nullptr : it->second.get();
}

// Expanded names come first, then broken ones; each group is sorted, the joined list is not.
std::vector<std::string> SceneFile::templateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, desc] : templates) names.push_back(name);
    for (const auto& name : brokenTemplates) names.push_back(name);
    return names;
}

// A destroyed copy that is still registered counts as absent.
GameObject* SceneFile::FindPrefab(std::string_view name) const {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end() || it->second->destroyed()) return nullptr;
    return it->second;
}

void SceneFile::RegisterPrefab(const std::string& name, GameObject& prefab) const {
    prefabs_[name] = &prefab;
}

// Erases only the caller's own entry: if B was registered over A, A's late call leaves B in place.
void SceneFile::ForgetPrefab(const std::string& name, const GameObject* prefab) const {
    auto it = prefabs_.find(name);
    if (it != prefabs_.end() && it->second == prefab) prefabs_.erase(it);
}

GameObject* SceneFile::InstantiateTemplate(std::string_view name, Scene& into, Transform* parent,
                                           const InstantiatePose* pose) const {
    const ObjectDescription* desc = FindTemplate(name);
    if (!desc) {
        Log::Errorf("Instantiate: {} has no template \"{}\"; its templates are {}", label, name,
                    JoinNames(templateNames()));
        return nullptr;
    }
    // shared_from_this needs the file to be owned by a shared_ptr, or it throws.
    return SceneBuilder::BuildCopy(shared_from_this(), *desc, nullptr, into, parent, pose, desc->active,
                                   nullptr);
}

}  // namespace citydrive
