/*
 * Folds a component's own switch and its object's active state into one live flag, and hands
 * timers and routines to the engine. SetEnabled goes through RefreshLive, which calls Awake,
 * OnEnable and OnDisable as the flag flips, while SetLive has the scene update the lists the
 * per-frame hooks are called from. The timer and routine calls reach the engine through the object
 * and its scene, so the component must be attached before they are used.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/type_registry.h"

namespace citydrive {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    if (gameObject_ && gameObject_->scene().awake()) RefreshLive(gameObject_->activeInHierarchy());
}

// Awake may destroy this component or deactivate its object, so both are looked at again before it
// goes live. A disabled component on an active object still wakes here, but gets no OnEnable yet.
void Component::RefreshLive(bool objectActive) {
    if (destroyed_) return;
    if (objectActive && !awoken_) {
        awoken_ = true;
        Awake();
        if (destroyed_ || pendingDestroy_) return;
        objectActive = gameObject_->activeInHierarchy();
    }
    const bool shouldLive = objectActive && enabled_ && awoken_;
    if (shouldLive && !live_) {
        // The flag is set before OnEnable runs, so a handler that disables its own component finds
        // it live and gets the matching OnDisable.
        SetLive(true);
        if (!started_) gameObject_->scene().engine().startsPending_ = true;
        OnEnable();
    } else if (!shouldLive && live_) {
        SetLive(false);
        OnDisable();
    }
}

void Component::FixedUpdate() {
    NoteHookUnused(Scene::kFixedUpdateHook);
}
void Component::Update() {
    NoteHookUnused(Scene::kUpdateHook);
}
void Component::LateUpdate() {
    NoteHookUnused(Scene::kLateUpdateHook);
}

void Component::SetLive(bool live) {
    static_assert(kAllFrameHooks == (Scene::kFixedUpdateHook | Scene::kUpdateHook | Scene::kLateUpdateHook));
    live_ = live;
    if (livenessWatched_) Scene::NoteWatchedLivenessChanged();
    // A component known to use no per-frame hook is in no list: switching it (a collider, a body) costs
    // nothing.
    if (gameObject_ && unusedHooks_ != kAllFrameHooks) gameObject_->scene().UpdateHookMembership(*this);
}

void Component::MarkStarted() {
    started_ = true;
    if (gameObject_ && unusedHooks_ != kAllFrameHooks) gameObject_->scene().UpdateHookMembership(*this);
}

void Component::NoteHookUnused(unsigned hookBit) {
    if (unusedHooks_ & hookBit) return;
    unusedHooks_ |= hookBit;
    if (gameObject_) gameObject_->scene().UpdateHookMembership(*this);
}

// This calls no OnDisable; DestroyNow has done so already for a live component. The instance slots
// are cleared before OnDestroy runs, so a handler finds its own slot null unless another instance
// has taken it.
void Component::MarkDestroyed() {
    destroyed_ = true;
    Scene::NoteContentsChanged();
    SetLive(false);
    if (gameObject_) gameObject_->scene().compactPending_ = true;
    for (auto& clear : instanceClearers_) clear();
    instanceClearers_.clear();
}

const TypeInfo* Component::typeInfo() const {
    return TypeRegistry::Instance().Find(typeid(*this));
}

std::string Component::typeName() const {
    const TypeInfo* info = typeInfo();
    return info ? info->name : std::string(typeid(*this).name());
}

static Engine& EngineOf(const Component& c) {
    return c.gameObject().scene().engine();
}

// A repeat of -1 means one call: the engine reschedules only when the repeat is above 0.
void Component::Invoke(const std::string& method, float seconds) {
    EngineOf(*this).AddInvoke(*this, method, seconds, -1.0f);
}
void Component::InvokeRealtime(const std::string& method, float seconds) {
    EngineOf(*this).AddInvoke(*this, method, seconds, -1.0f, true);
}
void Component::InvokeRepeating(const std::string& method, float seconds, float repeatSeconds) {
    EngineOf(*this).AddInvoke(*this, method, seconds, repeatSeconds);
}
void Component::CancelInvoke() {
    EngineOf(*this).CancelInvokes(*this, nullptr);
}
void Component::CancelInvoke(const std::string& method) {
    EngineOf(*this).CancelInvokes(*this, &method);
}
bool Component::IsInvoking(const std::string& method) const {
    return EngineOf(*this).HasInvoke(*this, method);
}
void Component::After(float seconds, std::function<void()> action) {
    EngineOf(*this).AddTimedAction(*this, seconds, std::move(action));
}
void Component::StartRoutine(Routine routine) {
    EngineOf(*this).AddRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    EngineOf(*this).StopRoutines(*this);
}

}  // namespace citydrive
