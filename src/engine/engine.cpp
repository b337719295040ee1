/*
 * Runs the game frame by frame over two scenes, a persistent one and the active one, and holds the
 * queues of timers, routines and destructions that components fill. Step moves the clock, starts
 * new components, runs fixed steps with physics, then updates, routines and invokes, late updates,
 * and last the destructions and the scene change. Destroying an object or swapping the scene would
 * pull memory or list entries from under a running pass, so while inFrame_ is set both are queued
 * for the end of the frame; outside a frame they happen at once.
 */
#include "engine/engine.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/scene_manager.h"
#include "engine/type_registry.h"

namespace citydrive {

namespace {
Engine* gCurrent = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine()
    : physics_(std::make_unique<PhysicsWorld>(*this)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad")),
      active_(std::make_unique<Scene>(*this, "Untitled", 0)) {
    // Engines can nest: the newest becomes the current one, and its destructor brings back the one
    // noted here.
    previousCurrent_ = gCurrent;
    gCurrent = this;
    persistent_->Activate();
    active_->Activate();
}

// The order matters. Scenes unload while the physics and each other still exist, then the routine
// frames go while the components they may refer to are still in memory, and only then are the
// scenes freed, with the physics last. Making this engine current first lets teardown code that
// asks for Current find it.
Engine::~Engine() {
    MakeCurrent();
    sceneManager_.reset();  // drops scenes still being built while everything they touch exists
    if (pendingScene_) pendingScene_->Unload();
    active_->Unload();
    persistent_->Unload();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    pendingScene_.reset();
    active_.reset();
    persistent_.reset();
    retiredScenes_.clear();
    physics_.reset();
    gCurrent = previousCurrent_ == this ? nullptr : previousCurrent_;
}

SceneManager& Engine::sceneManager() {
    if (!sceneManager_) sceneManager_ = std::make_unique<SceneManager>(*this);
    return *sceneManager_;
}

Engine* Engine::CurrentOrNull() {
    return gCurrent;
}
Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("No engine is running: construct a citydrive::Engine first");
    return *gCurrent;
}
void Engine::MakeCurrent() {
    gCurrent = this;
}

template <class F>
void Engine::ForEachLive(F&& f) {
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        auto& list = scene->components_;
        // The count is taken before the pass, so components appended by a callback are not
        // visited; indexing instead of iterators survives the list growing.
        const size_t n = list.size();
        for (size_t i = 0; i < n && i < list.size(); ++i) {
            Component* c = list[i];
            if (c->live_ && !c->destroyed_) f(*c);
        }
    }
}

template <class F>
void Engine::ForEachUsing(unsigned hookBit, F&& f) {
    for (Scene* scene : {persistent_.get(), active_.get()}) {
        // The pass goes through the scene order as it stands: when a call switches components on or off, the
        // list changes and the pass resumes after the component just called. Components registered
        // during the pass wait for the next one.
        const uint64_t passEnd = scene->nextSceneOrder_;
        size_t i = 0;
        for (;;) {
            const std::vector<Component*>& list = scene->HookList(hookBit);
            if (i >= list.size()) break;
            Component* c = list[i];
            // The list is sorted by scene order, so the first component registered after the pass
            // began ends it.
            if (c->sceneOrder_ >= passEnd) break;
            const uint64_t version = scene->hookListsVersion_;
            // A component that went live during this pass may not have had its Start; it is passed
            // over until RunStarts has reached it.
            if (c->live_ && !c->destroyed_ && c->started_) f(*c);
            if (!scene->hookListsDirty_ && scene->hookListsVersion_ == version) {
                ++i;
                continue;
            }
            const std::vector<Component*>& fresh = scene->HookList(hookBit);
            const uint64_t after = c->sceneOrder_;
            // Looks for the first order above the one just called, whether or not that component
            // is still listed. With orders 3, 5 and 8, if the call on 5 removes it, the fresh list
            // is 3 and 8 and the search gives index 1, so 8 is next and nothing is skipped or
            // called twice.
            i = static_cast<size_t>(std::upper_bound(fresh.begin(), fresh.end(), after,
                                                     [](uint64_t order, const Component* other) {
                                                         return order < other->sceneOrder_;
                                                     }) -
                                    fresh.begin());
        }
    }
}

void Engine::RunStarts() {
    // Most frames start nothing; only walk the components when one became live without having started.
    if (!startsPending_) return;
    // Cleared before the walk, so a component that goes live inside a Start sets it again and the
    // next RunStarts picks it up.
    startsPending_ = false;
    ForEachLive([](Component& c) {
        if (!c.started_) {
            c.MarkStarted();
            c.Start();
        }
    });
}

// Game time is saved up and spent in equal steps. With a fixed step of 0.02 and a frame of 0.05,
// two steps run and 0.01 stays for the next frame; a short frame may run none.
void Engine::RunFixedSteps() {
    time_.fixedAccumulator_ += time_.deltaTime_;
    int steps = 0;
    const float fixed = time_.fixedDeltaTime_;
    // A small tolerance keeps 1/60 s frames from drifting into a skipped step by float rounding.
    while (time_.fixedAccumulator_ >= fixed - 1e-5f) {
        time_.fixedAccumulator_ -= fixed;
        // A ninth step due in one frame is not run and the backlog is dropped, so after a long
        // stall the game loses time instead of needing ever more steps to catch up.
        if (++steps > kMaxFixedStepsPerFrame) {
            time_.fixedAccumulator_ = 0.0f;
            break;
        }
        time_.inFixedStep_ = true;
        ForEachUsing(Scene::kFixedUpdateHook, [](Component& c) { c.FixedUpdate(); });
        if (physicsEnabled_) {
            physics_->Step(fixed);
            physics_->DispatchCallbacks();
        }
        time_.inFixedStep_ = false;
    }
}

// Negative time counts as 0. The cap applies to game time only, and before the scale: 0.5 real
// seconds with a maximum of 0.1 and a scale of 2 give a deltaTime of 0.2, while unscaled time
// moves on by 0.5.
void Engine::Step(float realSeconds) {
    MakeCurrent();
    inFrame_ = true;
    const float real = std::max(0.0f, realSeconds);
    time_.unscaledDeltaTime_ = real;
    HoldTimeWhileCovered();
    time_.deltaTime_ = std::min(real, time_.maximumDeltaTime_) * time_.scale();
    time_.time_ += time_.deltaTime_;
    time_.unscaledTime_ += real;
    ++time_.frameCount_;

    RunStarts();
    RunFixedSteps();
    services_.TickAds(real);
    HoldTimeWhileCovered();  // a video that ended in this tick gives the time back at once
    // Fixed updates and physics callbacks may have made components live; this second round gives
    // them their Start before their first Update.
    RunStarts();
    ForEachUsing(Scene::kUpdateHook, [](Component& c) { c.Update(); });
    RunRoutinesAndInvokes();
    ForEachUsing(Scene::kLateUpdateHook, [](Component& c) { c.LateUpdate(); });
    // Destructions come before the scene change because their queues hold plain pointers into the
    // scene about to be replaced.
    FlushDestroys();
    if (sceneManager_) sceneManager_->OnFrameEnd();
    ApplySceneChange();
    input_.EndFrame();
    inFrame_ = false;
}

void Engine::HoldTimeWhileCovered() {
    // An advert or the rating popup of the platform covering the game stops its time, as a phone does when
    // such a screen takes over.
    if (services_.CoverGame())
        time_.Hold(&services_);
    else
        time_.Release(&services_);
}

void Engine::StepFrames(int frames, float realSeconds) {
    for (int i = 0; i < frames; ++i) Step(realSeconds);
}

// Rounds to the nearest whole frame and runs at least one: 0.1 seconds in frames of 0.03 is 3.33,
// so 3 frames. The frame length must be above 0, since it divides.
void Engine::RunFor(float seconds, float realSeconds) {
    const int frames = static_cast<int>(seconds / realSeconds + 0.5f);
    StepFrames(std::max(1, frames), realSeconds);
}

// --- invokes and routines ---------------------------------------------------------------------------------

void Engine::AddInvoke(Component& target, std::string method, float delay, float repeat, bool realTime) {
    // The due time is absolute on the chosen clock, and a negative delay counts as 0. With no
    // delay, a call asked for in Update or a routine comes in the same frame, while one asked for
    // by another invoke or in LateUpdate waits for the next.
    const float now = realTime ? time_.unscaledTime_ : time_.time_;
    invokes_.push_back(
        {&target, std::move(method), {}, now + std::max(0.0f, delay), repeat, false, realTime});
}

void Engine::AddTimedAction(Component& target, float delay, std::function<void()> action) {
    invokes_.push_back({&target, {}, std::move(action), time_.time_ + std::max(0.0f, delay), -1.0f});
}

void Engine::CancelInvokes(const Component& target, const std::string* method) {
    // Entries are only marked, because this may be called from an invoke while the list is being
    // walked; the end of that pass erases them. A null name also cancels the actions set with
    // After.
    for (auto& inv : invokes_)
        if (inv.target == &target && (!method || inv.method == *method)) inv.cancelled = true;
}

bool Engine::HasInvoke(const Component& target, const std::string& method) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& inv) {
        return !inv.cancelled && inv.target == &target && inv.method == method;
    });
}

void Engine::AddRoutine(Component& owner, Routine routine) {
    // From here the engine owns the coroutine frame, so each path below either destroys it or
    // stores it.
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (h.done()) {
        h.destroy();
        return;
    }
    if (owner.destroyed_ || !owner.gameObject().activeInHierarchy()) {
        Log::Warningf("Routine not started: '{}' is inactive", owner.gameObject().name());
        h.destroy();
        return;
    }
    routines_.push_back({&owner, h});
}

void Engine::StopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r.owner == &owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
    }
}

void Engine::RunRoutinesAndInvokes() {
    // Routines: index loop, since a resumed routine may start others (they are looked at next frame).
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Handle and owner are copied out, and the entry is indexed afresh later, because a
        // resumed routine may add others and move the list's storage.
        Routine::Handle h = routines_[i].handle;
        Component* owner = routines_[i].owner;
        if (!h) continue;
        if (owner->destroyed_ || !owner->gameObject().activeInHierarchy()) {
            h.destroy();
            routines_[i].handle = {};
            continue;
        }
        auto& p = h.promise();
        bool resume = false;
        switch (p.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame:
                resume = true;
                break;
            case WaitKind::Seconds:
                // The deadline is set once, at the first look, and counts from the start of this
                // frame. At time 10.0 with a delta of 0.02, a wait of 0.05 ends at 10.03, so
                // frames at 10.02 and 10.04 resume it on the second.
                if (!p.scheduled) {
                    // The wait began during this frame: count from now.
                    p.resumeAt = time_.time_ - time_.deltaTime_ + p.seconds;
                    p.scheduled = true;
                }
                resume = time_.time_ >= p.resumeAt;
                break;
            case WaitKind::RealSeconds:
                if (!p.scheduled) {
                    p.resumeAt = time_.unscaledTime_ - time_.unscaledDeltaTime_ + p.seconds;
                    p.scheduled = true;
                }
                resume = time_.unscaledTime_ >= p.resumeAt;
                break;
            case WaitKind::Until:
                // The condition is asked once per frame; an empty one resumes at once.
                resume = !p.until || p.until();
                break;
        }
        if (!resume) continue;
        // Cleared before resuming, since the routine sets its next wait while it runs; clearing it
        // afterwards would wipe that out.
        p.wait = WaitKind::None;
        h.resume();
        if (h.done()) {
            h.destroy();
            routines_[i].handle = {};
        }
    }
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
        routines_.end());

    // Invokes due by now, in the order they were asked for.
    const size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i) {
        if (invokes_[i].cancelled || invokes_[i].target->destroyed_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if ((invokes_[i].realTime ? time_.unscaledTime_ : time_.time_) < invokes_[i].dueAt) continue;
        Component* target = invokes_[i].target;
        if (invokes_[i].repeat > 0.0f) {
            // Added to the old due time, not to now, so the rhythm doesn't drift. An entry runs at
            // most once per frame: due at 1.0 with a repeat of 0.5 and first reached at 2.2, it is
            // called now and again in the following frames until it has caught up.
            invokes_[i].dueAt += invokes_[i].repeat;
        } else {
            // Marked as spent before the call, so the method sees IsInvoking false for this entry
            // and may ask for itself again.
            invokes_[i].cancelled = true;
        }
        if (invokes_[i].action) {
            // A copy is called, because the action may add invokes and move the entry that holds
            // it.
            auto action = invokes_[i].action;
            action();
        } else {
            const std::string method = invokes_[i].method;
            const TypeInfo* info = target->typeInfo();
            const OperationInfo* op = info ? info->FindOperation(method) : nullptr;
            if (!op || op->arg != ArgKind::None) {
                Log::Errorf("Invoke: {} on '{}' has no operation '{}' without arguments", target->typeName(),
                            target->gameObject().name(), method);
            } else {
                op->call(*target, OperationArg{});
            }
        }
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                  [](const PendingInvoke& inv) { return inv.cancelled; }),
                   invokes_.end());
}

// --- destroying
// ---------------------------------------------------------------------------------------------

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (object.destroyed_ || object.pendingDestroy_) return;
    if (delaySeconds > 0.0f) {
        // pendingDestroy_ stays unset here, so a later Destroy without delay can still take the
        // object sooner.
        delayedDestroys_.push_back({&object, time_.time_ + delaySeconds});
        return;
    }
    object.pendingDestroy_ = true;
    if (inFrame_) {
        destroyObjects_.push_back(&object);
    } else {
        DestroyNow(object);
    }
}

void Engine::Destroy(Component& component) {
    if (component.destroyed_ || component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    if (inFrame_) {
        destroyComponents_.push_back(&component);
    } else {
        DestroyNow(component);
    }
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.live_) {
        c.SetLive(false);
        c.OnDisable();
    }
    const bool woke = c.awoken_;
    c.MarkDestroyed();
    if (woke) c.OnDestroy();
    // Comes after OnDestroy, so timers and routines the handler itself asked for are dropped as
    // well.
    CancelInvokes(c, nullptr);
    StopRoutines(c);
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyed_) return;
    // The subtree is gathered first, then handled in passes: every live component in it gets
    // OnDisable before the loop that sends OnDestroy begins. The objects are marked destroyed
    // last, so handlers can still reach one another through them.
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject& o) -> void {
        subtree.push_back(&o);
        for (Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    collect(collect, object);
    for (GameObject* o : subtree)
        for (const auto& c : o->components_)
            if (c->live_ && !c->destroyed_) {
                c->SetLive(false);
                c->OnDisable();
            }
    for (GameObject* o : subtree)
        for (const auto& c : o->components_) DestroyNow(*c);
    for (GameObject* o : subtree) o->destroyed_ = true;
    Scene::NoteContentsChanged();
    object.scene().compactPending_ = true;
    object.transform().DetachFromParent();
    object.scene().RemoveRoot(object);
}

void Engine::FlushDestroys() {
    for (auto& d : delayedDestroys_) {
        if (d.object && !d.object->destroyed_ && time_.time_ >= d.dueAt) {
            destroyObjects_.push_back(d.object);
            d.object->pendingDestroy_ = true;
            d.object = nullptr;
        }
    }
    delayedDestroys_.erase(
        std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                       [](const DelayedDestroy& d) { return !d.object || d.object->destroyed_; }),
        delayedDestroys_.end());
    // OnDestroy handlers may destroy more; keep going until the queues are empty.
    while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
        // Handlers may queue more while this batch runs, so the queue is emptied into a local list
        // first and the outer loop takes the additions. An object queued twice is skipped the
        // second time by DestroyNow.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) DestroyNow(*c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (GameObject* o : objects) DestroyNow(*o);
    }
    // Compaction waits until both queues are empty, as they hold plain pointers to what it sorts
    // out.
    persistent_->CompactDestroyed();
    active_->CompactDestroyed();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (&root != &object)
        Log::Warning("DontDestroyOnLoad only works on root objects; keeping its root instead");
    if (&root.scene() == persistent_.get()) return;
    root.scene().TransferSubtree(root, *persistent_);
}

// --- scenes -----------------------------------------------------------------------------------------------

void Engine::ChangeScene(std::unique_ptr<Scene> next) {
    if (!next) return;
    // A second request before the change is applied replaces the first, whose scene is dropped
    // without being activated.
    pendingScene_ = std::move(next);
    if (!inFrame_) ApplySceneChange();
}

void Engine::ForgetScene(const Scene& scene) {
    // Invokes, routines and delayed destructions hold plain pointers to the scene's objects, so
    // those that belong to it must go before its memory does.
    for (auto& inv : invokes_)
        if (&inv.target->gameObject().scene() == &scene) inv.cancelled = true;
    for (auto& r : routines_) {
        if (r.handle && &r.owner->gameObject().scene() == &scene) {
            r.handle.destroy();
            r.handle = {};
        }
    }
    delayedDestroys_.erase(
        std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                       [&](const DelayedDestroy& d) { return d.object && &d.object->scene() == &scene; }),
        delayedDestroys_.end());
}

void Engine::ApplySceneChange() {
    if (!pendingScene_) return;
    // The new scene takes the active place before the old one unloads, but wakes only after the
    // unload and the physics cleanup, so its Awake calls never run beside the old scene's
    // teardown. Within a frame both RunStarts calls are already past, so its Start calls come in
    // the next one.
    std::unique_ptr<Scene> old = std::move(active_);
    active_ = std::move(pendingScene_);
    old->Unload();
    physics_->OnSceneUnloaded();
    // The old scene's memory is kept for one more change so that pointers taken during this frame stay valid.
    retiredScenes_.clear();
    retiredScenes_.push_back(std::move(old));
    ++sceneChanges_;
    active_->Activate();
}

}  // namespace citydrive
