#pragma once
// Builds objects from the descriptions of a SceneFile in two passes: first every object with its components
// (so order in the file never matters), then every field, when each reference can find what it names.
//
// A reference "#id" is looked up in the id scope the value was written in (inside a template instance: that
// instance's objects), then among the file's ids. Copies made at run time (Instantiate) map every id of the
// copied objects to the copy, so references inside the copy point into it; references leading out of the copy
// find the objects of the original's scene by id.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object_description.h"
#include "engine/objects.h"
#include "engine/scene_value_context.h"

namespace citydrive {

class Scene;
class SceneFile;
class SceneErrorList;
class Transform;
struct OperationInfo;
struct PersistentCall;

class SceneBuilder : public SceneValueContext {
  public:
    /// Building a scene that has not woken: problems go to `errors`; the file's ids become object ids.
    SceneBuilder(Scene& scene, std::shared_ptr<const SceneFile> file, SceneErrorList& errors);
    /// Building a copy at run time: problems are logged. `original` (null for a template copy) is the object
    /// copied, for references that lead out of the copy.
    SceneBuilder(Scene& scene, std::shared_ptr<const SceneFile> file, const GameObject* original);

    /// Queues `desc` and its descendants, under `parent` or as a root.
    void Queue(const ObjectDescription& desc, Transform* parent);
    /// Queues the prefab copy of template `name`: detached from the scene's roots and inactive.
    void QueuePrefab(const std::string& name, const ObjectDescription& desc);
    /// Creates up to `budget` queued objects with their components; true when every queued object exists.
    bool CreateSome(size_t budget);
    /// Reads the fields of up to `budget` created components; true when every field is read.
    bool ResolveSome(size_t budget);
    void BuildAll();
    /// The first object of each Queue / QueuePrefab, in order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    size_t objectsCreated() const { return objectsCreated_; }
    size_t componentsResolved() const { return resolved_; }

    /// Builds a copy of `desc` and its descendants into `into`: the copy's root takes the local pose of
    /// `localFrom` when given, then `pose` (world) when given, and wakes after every field is set when
    /// `active`.
    static GameObject* BuildCopy(const std::shared_ptr<const SceneFile>& file, const ObjectDescription& desc,
                                 const GameObject* original, Scene& into, Transform* parent,
                                 const InstantiatePose* pose, bool active, const Transform* localFrom);

    GameObject* ResolveObject(const std::string& ref) override;
    Component* ResolveComponent(const std::string& ref, const std::type_info& wanted,
                                ComponentTest isWanted) override;
    SpriteRef ResolveSprite(const std::string& name) override;
    TextureRef ResolveTexture(const std::string& name) override;
    AudioClipRef ResolveClip(const std::string& name) override;
    AnimationClipRef ResolveAnimation(const std::string& name) override;
    void ReadListeners(const nlohmann::json& j, std::vector<PersistentCall>& out, ArgKind valueKind) override;

  private:
    enum class Kind { Object, Prefab, CopyRoot };
    struct Entry {
        const ObjectDescription* desc;
        Transform* parent;
        Kind kind;
        bool queuedRoot;
        std::string templateName;
    };
    struct Built {
        Component* component;
        const ObjectDescription::Component* desc;
    };
    struct Reference {
        bool toTemplate = false;  // "@name" instead of "#id"
        std::string name;         // the id or template name
        std::string childPath;    // "Child/Sub", may be empty
        std::string type;         // ":Type", may be empty
    };

    /// The component and operation a listener's "target" and "method" name.
    struct ListenerTarget {
        Component* component = nullptr;
        const OperationInfo* operation = nullptr;
    };

    void CreateOne(const Entry& entry);
    PersistentCall ReadListener(const nlohmann::json& entry, ArgKind valueKind);
    ListenerTarget ResolveListenerTarget(const std::string& target, const std::string& methodName);
    /// Sets the call's fixed argument from `arg` (null when the listener gives none), or lets it take the
    /// value the event hands.
    void ReadListenerArg(const nlohmann::json* arg, const OperationInfo& op, ArgKind valueKind,
                         PersistentCall& call);
    Reference Parse(const std::string& ref);
    GameObject& ObjectOf(const Reference& ref);
    GameObject* LookupId(const std::string& id) const;
    GameObject* PrefabOf(const std::string& name);
    Component& ComponentOfType(GameObject& object, const std::string& typeName);
    void Report(const std::string& message);
    template <class Asset>
    std::shared_ptr<const Asset> Lookup(
        const std::map<std::string, std::shared_ptr<const Asset>, std::less<>>& table,
        const std::string& name, const char* what, const char* tableName);

    Scene& scene_;
    std::shared_ptr<const SceneFile> file_;
    SceneErrorList* errors_ = nullptr;  // loading; null when copying
    const GameObject* original_ = nullptr;
    std::deque<Entry> pending_;
    std::vector<Built> built_;
    size_t resolved_ = 0;
    size_t objectsCreated_ = 0;
    std::vector<GameObject*> roots_;
    std::map<std::pair<int, std::string>, GameObject*> ids_;
    int scope_ = 0;  // scope of the value being read
};

}  // namespace citydrive
