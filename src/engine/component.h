#pragma once
// Lifecycle of a component, as the engine drives it:
//   Awake     once, when its object is first active in the hierarchy (even while the component is disabled);
//             in a loaded scene every Awake runs before any Start.
//   OnEnable  after Awake, and every time the component becomes enabled and active again.
//   Start     once, before the first Update, only while enabled and active.
//   FixedUpdate / physics callbacks, Update, LateUpdate while enabled and active.
//   OnDisable when it stops being enabled and active (deactivation of any ancestor included).
//   OnDestroy once, at the end of the frame in which it (or its object) was destroyed, if it had woken.
// A destroyed component stays in memory as a tombstone until its scene unloads, so stale pointers never
// dangle: `destroyed()` tells, and the engine no longer calls it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine.h"

namespace citydrive {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

class Component {
  public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    /// The component's own switch (behaviours and colliders); the object's active flag is separate.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool destroyed() const { return destroyed_; }
    bool started() const { return started_; }
    /// From now on this component starting or stopping being live moves Scene::watchedLivenessEpoch, so a
    /// front end that sorted some components by it can tell when to look again without visiting them.
    void WatchLiveness() const { livenessWatched_ = true; }
    bool awoken() const { return awoken_; }

    /// Registered type of this component (null for unregistered helper classes).
    const TypeInfo* typeInfo() const;
    std::string typeName() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine calls these only on components whose class overrides them: the base versions note that
    // they were reached, and the component leaves that hook's per-frame list.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(Collision& collision) {}

    /// Calls the registered operation `method` (no argument) after `seconds` of scaled time.
    /// An unknown name is reported in the log when the call is due, naming the type and the method.
    void Invoke(const std::string& method, float seconds);
    /// Calls `method` after `seconds` of unscaled time: it runs out while the game's time stands still.
    void InvokeRealtime(const std::string& method, float seconds);
    /// Calls `method` after `seconds` and then every `repeatSeconds`.
    void InvokeRepeating(const std::string& method, float seconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    /// Runs `action` after `seconds` of scaled time unless this component is destroyed first.
    void After(float seconds, std::function<void()> action);

    /// Starts a frame routine owned by this component. It runs at once up to its first wait and stops when
    /// the object is deactivated or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    /// Publishes this component in a static instance slot; the slot is cleared when this component is
    /// destroyed (if it still points here), so scene singletons never dangle.
    template <class T>
    void PublishInstance(T*& slot) {
        slot = static_cast<T*>(this);
        T** where = &slot;
        T* self = static_cast<T*>(this);
        instanceClearers_.push_back([where, self] {
            if (*where == self) *where = nullptr;
        });
    }

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    void RefreshLive(bool objectActive);
    void MarkDestroyed();
    void NoteHookUnused(unsigned hookBit);
    void SetLive(bool live);
    void MarkStarted();
    bool UsesHook(unsigned hookBit) const { return (unusedHooks_ & hookBit) == 0; }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    mutable bool livenessWatched_ = false;
    static constexpr unsigned char kAllFrameHooks = 7;  // the three hook bits of Scene
    unsigned char unusedHooks_ = 0;
    uint64_t sceneOrder_ = 0;  // position in its scene's component order (grows with each registration)
    std::vector<std::function<void()>> instanceClearers_;
};

}  // namespace citydrive

// Components always reach their object; including one header gives both.
#include "engine/game_object.h"
