/*
 * Carries out a scene's life: objects are created into an owning list, woken from the roots down,
 * looked up, moved to other scenes and at last ended. The component list, the root list and the
 * three hook lists hold plain pointers into what that owning list keeps alive. Destroying only
 * sets a flag, so lookups and passes test it before using an entry. Component order numbers rise
 * along the component list, and the hook lists depend on that order for their binary search.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"

namespace citydrive {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    Unload();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.serial_ = nextObjectSerial_++;
    NoteContentsChanged();
    roots_.push_back(&o);
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

GameObject& Scene::CreateDetachedObject(std::string name) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *objects_.back();
    o.serial_ = nextObjectSerial_++;
    NoteContentsChanged();
    // Find and the tag lookups walk objects_, which holds this object too; being inactive is what
    // keeps it out of their results. FindById has no such test and can return it.
    o.SetActive(false);
    return o;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (!r->destroyed()) out.push_back(r);
    return out;
}

// For "Canvas/Panel/Title" the roots named "Canvas" are tried in turn, each asked for
// "Panel/Title", until one gives an active object. A name without a slash matches at any depth, in
// the order of objects_.
GameObject* Scene::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->destroyed() || r->name() != first) continue;
            if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
                t && t->gameObject().activeInHierarchy())
                return &t->gameObject();
        }
        return nullptr;
    }
    for (const auto& o : objects_)
        if (!o->destroyed() && o->name() == nameOrPath && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindById(std::string_view id) const {
    // Without this, an empty id would match the first object that has none.
    if (id.empty()) return nullptr;
    for (const auto& o : objects_)
        if (!o->destroyed() && o->id() == id) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::Activate() {
    if (awake_) return;
    // Set before the walk, so code run by it already sees awake() as true. The walk uses a copy
    // because a new root may reallocate roots_.
    awake_ = true;
    // Roots may be added while waking (objects made in Awake); those wake as they are made.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* r : roots)
        if (!r->destroyed()) r->RefreshSubtree();
}

void Scene::Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    NoteContentsChanged();
    engine_->ForgetScene(*this);
    // Two passes: every live component gets OnDisable before the first one is marked destroyed or
    // gets OnDestroy.
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (c->live_) {
            c->SetLive(false);
            c->OnDisable();
        }
    }
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        const bool woke = c->awoken_;
        c->MarkDestroyed();
        // Components that never awoke are marked destroyed without an OnDestroy call.
        if (woke) c->OnDestroy();
    }
    for (const auto& o : objects_) o->destroyed_ = true;
}

size_t Scene::liveObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->destroyed(); }));
}

void Scene::AddRoot(GameObject& o) {
    if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}

void Scene::RemoveRoot(GameObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

void Scene::TransferSubtree(GameObject& root, Scene& target) {
    if (&target == this) return;
    NoteContentsChanged();
    std::vector<GameObject*> subtree;
    auto collect = [&](auto&& self, GameObject& o) -> void {
        subtree.push_back(&o);
        for (Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    // The subtree is gathered parent first, before anything moves, so the target receives objects
    // and components in that order.
    collect(collect, root);
    for (GameObject* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
        if (it == objects_.end()) continue;
        // Only ownership moves; the object keeps its address, so pointers to it stay valid.
        target.objects_.push_back(std::move(*it));
        objects_.erase(it);
        o->scene_ = &target;
        for (const auto& c : o->components_) {
            components_.erase(std::remove(components_.begin(), components_.end(), c.get()),
                              components_.end());
            target.components_.push_back(c.get());
            // Appended components need numbers above those already in the target: with its counter
            // at 8, components numbered 3 and 5 here become 8 and 9.
            c->sceneOrder_ = target.nextSceneOrder_++;
        }
        hookListsDirty_ = true;
        target.hookListsDirty_ = true;
    }
    RemoveRoot(root);
    if (!root.transform().parent()) target.AddRoot(root);
}

void Scene::RegisterComponent(Component& c) {
    NoteContentsChanged();
    components_.push_back(&c);
    c.sceneOrder_ = nextSceneOrder_++;
}

void Scene::RebuildHookLists() {
    hookListsDirty_ = false;
    ++hookListsVersion_;
    for (unsigned i = 0; i < 3; ++i) {
        auto& list = hookLists_[i];
        list.clear();
        for (Component* c : components_)
            if (c->live_ && c->started_ && !c->destroyed_ && c->UsesHook(1u << i)) list.push_back(c);
    }
}

// The order number finds the component's place in each list. With orders 2, 5, 9, a component
// numbered 7 lands on 9 and is inserted before it; one numbered 5 finds itself and can be erased.
void Scene::UpdateHookMembership(Component& c) {
    if (hookListsDirty_) return;  // made anew before the next use anyway
    const bool wanted = c.live_ && c.started_ && !c.destroyed_;
    const auto before = [](const Component* a, uint64_t order) { return a->sceneOrder_ < order; };
    for (unsigned i = 0; i < 3; ++i) {
        auto& list = hookLists_[i];
        auto at = std::lower_bound(list.begin(), list.end(), c.sceneOrder_, before);
        const bool present = at != list.end() && *at == &c;
        const bool belongs = wanted && c.UsesHook(1u << i);
        if (present == belongs) continue;
        if (belongs) {
            list.insert(at, &c);
        } else {
            list.erase(at);
        }
        ++hookListsVersion_;
    }
}

void Scene::CompactDestroyed() {
    // Most frames destroy nothing; the lists are only walked when something went.
    if (!compactPending_) return;
    compactPending_ = false;
    // Removal keeps the remaining order, so the list stays sorted. The objects themselves remain
    // in objects_, which is why objectCount still includes destroyed ones.
    components_.erase(
        std::remove_if(components_.begin(), components_.end(), [](Component* c) { return c->destroyed_; }),
        components_.end());
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [](GameObject* o) { return o->destroyed(); }),
                 roots_.end());
}

}  // namespace citydrive
