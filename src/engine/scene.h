#pragma once
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace citydrive {

class Engine;
class SceneFile;

/// Owns the objects of one loaded scene (or the persistent scene of DontDestroyOnLoad objects).
/// Components run in scene order: the order in which they were added, which for a loaded file is the
/// depth-first order of the file.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }

    /// A new active object at the origin, under `parent` when given (which must belong to this scene).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// A new inactive object owned by this scene but outside its roots: Find, FindObjectOfType and
    /// rootObjects never see it and nothing wakes it. Templates that Instantiate copies are kept this way.
    GameObject& CreateDetachedObject(std::string name);

    /// The scene file this scene was built from (null for scenes made in code).
    const std::shared_ptr<const SceneFile>& file() const { return file_; }
    void SetFile(std::shared_ptr<const SceneFile> file) { file_ = std::move(file); }

    std::vector<GameObject*> rootObjects() const;
    /// First active object with this name; a "/"-separated path ("Canvas/Panel") walks down from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Object by scene-file id, active or not.
    GameObject* FindById(std::string_view id) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : roots_)
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots_)
            for (T* t : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    /// True once the scene has run its first Awake/OnEnable pass; objects added later wake at once.
    bool awake() const { return awake_; }
    /// Wakes every active object in scene order (Awake, then OnEnable, per component).
    void Activate();
    /// Ends every component (OnDisable, OnDestroy) and marks everything destroyed; memory stays until the
    /// scene object itself goes away.
    void Unload();

    size_t objectCount() const { return objects_.size(); }
    /// Grows whenever any scene gains, loses, renames or moves an object or a component (made, destroyed,
    /// re-parented, carried to another scene, unloaded), so a list drawn from scenes' contents knows when to
    /// look again. Objects switched on or off and components enabled or disabled do not count.
    static uint64_t contentsEpoch() { return contentsEpoch_; }
    /// Grows whenever an object anywhere is activated or deactivated.
    static uint64_t activationEpoch() { return activationEpoch_; }
    /// Grows whenever a component marked with Component::WatchLiveness starts or stops being live (enabled
    /// on an active object), whatever the reason. With the other two epochs unchanged as well, every watched
    /// component is live or not as before and every object is where it was, active or not as before.
    static uint64_t watchedLivenessEpoch() { return watchedLivenessEpoch_; }
    size_t liveObjectCount() const;
    const std::vector<Component*>& components() const { return components_; }

    // Per-frame hooks, as bits of Component's hook masks.
    static constexpr unsigned kFixedUpdateHook = 1;
    static constexpr unsigned kUpdateHook = 2;
    static constexpr unsigned kLateUpdateHook = 4;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Component;
    void RegisterComponent(Component& c);
    /// The live, started components, in scene order, that may use a per-frame hook (all but the ones whose
    /// class has been seen not to override it). One component switching on or off is put in or taken out
    /// where it belongs; wider changes make the lists anew.
    const std::vector<Component*>& HookList(unsigned hookBit) {
        if (hookListsDirty_) RebuildHookLists();  // inline: every pass asks for each component it calls
        return hookLists_[hookBit == kFixedUpdateHook ? 0 : hookBit == kUpdateHook ? 1 : 2];
    }
    /// Makes the hook lists anew from every component.
    void RebuildHookLists();
    /// Puts `c` into the hook lists it belongs in now and out of the others (a component switched on or off,
    /// or started): a look up by scene order instead of a walk over every component.
    void UpdateHookMembership(Component& c);
    void AddRoot(GameObject& o);
    void RemoveRoot(GameObject& o);
    /// Moves `root` and its descendants (and their components) into `target`, keeping their order.
    void TransferSubtree(GameObject& root, Scene& target);
    void CompactDestroyed();
    static void NoteContentsChanged() { ++contentsEpoch_; }
    static void NoteActivationChanged() { ++activationEpoch_; }
    static void NoteWatchedLivenessChanged() { ++watchedLivenessEpoch_; }

    static inline uint64_t contentsEpoch_ = 0;
    static inline uint64_t activationEpoch_ = 0;
    static inline uint64_t watchedLivenessEpoch_ = 0;

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    std::shared_ptr<const SceneFile> file_;
    std::deque<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> hookLists_[3];
    bool hookListsDirty_ = true;
    uint64_t hookListsVersion_ = 0;  ///< counts changes of the hook lists, so a pass over one notices them
    uint64_t nextSceneOrder_ = 1;
    uint64_t nextObjectSerial_ = 1;
    bool compactPending_ = false;
    bool awake_ = false;
    bool unloaded_ = false;
};

}  // namespace citydrive
