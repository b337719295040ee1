#pragma once
// The engine: one clock, one input state, one random generator, one log, one physics world, the services,
// the persistent scene and the active scene. One frame (`Step`) runs as a list of named steps:
//
//   pending Starts → fixed steps (FixedUpdate, physics step, trigger and collision callbacks)
//   → services (the ads package's videos and callbacks) → pending Starts → Update → routines and invokes
//   → LateUpdate → deferred destroys → scene loading (async builds) → scene change
//
// Several engines may exist (tests make one each); the most recently constructed or stepped one is
// "current", and the static helpers (Time, Input, Random, Log) read it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/services.h"
#include "engine/time.h"

namespace citydrive {

class PhysicsWorld;
class SceneManager;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* CurrentOrNull();
    static Engine& Current();
    void MakeCurrent();

    /// Runs one frame of `realSeconds` of real time.
    void Step(float realSeconds);
    /// Runs `frames` frames of `realSeconds` each.
    void StepFrames(int frames, float realSeconds = 1.0f / 60.0f);
    /// Runs frames of `realSeconds` until `seconds` of real time have passed.
    void RunFor(float seconds, float realSeconds = 1.0f / 60.0f);

    Time& time() { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    PhysicsWorld& physics() { return *physics_; }
    /// Loads scene files by name (made on first use).
    SceneManager& sceneManager();
    AudioSystem& audio() { return audio_; }
    Services& services() { return services_; }

    /// The scene the game plays in (an empty "Untitled" scene until one is loaded).
    Scene& activeScene() { return *active_; }
    /// The scene of objects that survive scene changes.
    Scene& persistentScene() { return *persistent_; }
    /// Swaps in a built scene at the end of the current frame (or at once when no frame is running):
    /// the old active scene is unloaded, the persistent scene is kept, the new scene wakes.
    void ChangeScene(std::unique_ptr<Scene> next);
    bool sceneChangePending() const { return pendingScene_ != nullptr; }
    /// Frame in which the active scene was last replaced.
    int sceneChangeCount() const { return sceneChanges_; }

    // Object operations (also reachable through engine/objects.h).
    void Destroy(GameObject& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    // Invokes and routines; components reach these through their own Invoke / StartRoutine.
    /// `realTime`: the delay counts unscaled seconds, so it runs out while the game's time stands still.
    void AddInvoke(Component& target, std::string method, float delay, float repeat, bool realTime = false);
    void AddTimedAction(Component& target, float delay, std::function<void()> action);
    void CancelInvokes(const Component& target, const std::string* method);
    bool HasInvoke(const Component& target, const std::string& method) const;
    void AddRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);
    size_t routineCount() const { return routines_.size(); }
    /// Objects waiting to be destroyed, at the end of this frame or after their delay.
    size_t pendingDestroyCount() const { return destroyObjects_.size() + delayedDestroys_.size(); }

    bool inFrame() const { return inFrame_; }
    /// Physics steps on or off (off measures the game logic alone); FixedUpdate still runs. Default on.
    void SetPhysicsEnabled(bool enabled) { physicsEnabled_ = enabled; }

  private:
    friend class Scene;
    friend class Component;
    void ForgetScene(const Scene& scene);
    template <class F>
    void ForEachLive(F&& f);
    /// Calls `f` on every live, started component that may use the per-frame hook.
    template <class F>
    void ForEachUsing(unsigned hookBit, F&& f);
    void RunStarts();
    void RunFixedSteps();
    /// Holds the time while a screen of the platform covers the game, and releases it when none does.
    void HoldTimeWhileCovered();
    void RunRoutinesAndInvokes();
    void FlushDestroys();
    void ApplySceneChange();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);

    struct PendingInvoke {
        Component* target;
        std::string method;
        std::function<void()> action;
        float dueAt;  ///< on the scaled clock, or the unscaled one when `realTime`
        float repeat;
        bool cancelled = false;
        bool realTime = false;
    };
    struct RunningRoutine {
        Component* owner;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        GameObject* object;
        float dueAt;
    };

    Time time_;
    Input input_;
    Random random_;
    Log log_;
    AudioSystem audio_;
    Services services_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<SceneManager> sceneManager_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;
    std::vector<PendingInvoke> invokes_;
    std::vector<RunningRoutine> routines_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<DelayedDestroy> delayedDestroys_;
    int sceneChanges_ = 0;
    bool inFrame_ = false;
    bool physicsEnabled_ = true;
    bool startsPending_ = true;  ///< a component became live that has not started yet
    Engine* previousCurrent_ = nullptr;
};

}  // namespace citydrive
