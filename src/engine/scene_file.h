#pragma once
// A scene file as the loader understood it: its asset table, its templates and its objects, described but
// not built. Every object built from the file keeps the file alive through its blueprint, so Instantiate can
// build the object (or any template of the file) again long after loading, even after its scene is gone.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets.h"
#include "engine/object_description.h"
#include "engine/objects.h"

namespace citydrive {

class GameObject;
class Scene;
class Transform;

class SceneFile : public std::enable_shared_from_this<SceneFile> {
  public:
    SceneFile() = default;
    SceneFile(const SceneFile&) = delete;
    SceneFile& operator=(const SceneFile&) = delete;

    std::string label;      ///< how messages name the file ("City.json")
    std::string path;       ///< where it was read from, empty for a text given in code
    std::string sceneName;  ///< name of the scene built from it

    std::map<std::string, SpriteRef, std::less<>> sprites;            ///< asset table "sprites"
    std::map<std::string, TextureRef, std::less<>> textures;          ///< asset table "textures"
    std::map<std::string, AudioClipRef, std::less<>> clips;           ///< asset table "clips"
    std::map<std::string, AnimationClipRef, std::less<>> animations;  ///< asset table "animations"

    /// Each template expanded once: the description of its prefab copy.
    std::map<std::string, std::unique_ptr<ObjectDescription>, std::less<>> templates;
    /// Templates named in the file that could not be expanded (their problems are reported).
    std::set<std::string, std::less<>> brokenTemplates;
    /// Ids (scope, id) of objects that could not be described; references to them add no second message.
    std::set<std::pair<int, std::string>> brokenIds;
    /// The scene's objects, in file order.
    std::vector<std::unique_ptr<ObjectDescription>> objects;

    const ObjectDescription* FindTemplate(std::string_view name) const;
    std::vector<std::string> templateNames() const;

    /// The inactive copy of template `name` that "@name" references point at, while its scene lives.
    GameObject* FindPrefab(std::string_view name) const;
    /// Records `prefab` as the copy of template `name`; it forgets itself when its scene is freed.
    void RegisterPrefab(const std::string& name, GameObject& prefab) const;
    void ForgetPrefab(const std::string& name, const GameObject* prefab) const;

    /// A new copy of template `name` in `into` (under `parent`), placed at `pose` when given and woken when
    /// the template is active. Null (with a log line) when the file has no such template.
    GameObject* InstantiateTemplate(std::string_view name, Scene& into, Transform* parent = nullptr,
                                    const InstantiatePose* pose = nullptr) const;

  private:
    mutable std::map<std::string, GameObject*, std::less<>> prefabs_;
};

}  // namespace citydrive
