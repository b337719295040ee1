/*
 * Keeps an object's components and descendants in line with its active state in the hierarchy.
 * Activation, reparenting and attaching reach RefreshLive only once the scene is awake; before
 * that they just record state. Reparenting has two halves: OnParentChanging still sees the old
 * parent, OnParentChanged the new one.
 */
#include "engine/game_object.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/type_registry.h"

namespace citydrive {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    Scene::NoteContentsChanged();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return !destroyed_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    Scene::NoteActivationChanged();
    if (scene_->awake()) RefreshSubtree();
}

void GameObject::RefreshSubtree() {
    const bool active = activeInHierarchy();
    // Index loop: a component's Awake may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLive(active);
    // Copied because the callbacks run below may add, move or detach children during the loop.
    const std::vector<Transform*> children = transform_.children();
    for (Transform* child : children) child->gameObject().RefreshSubtree();
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before RefreshLive, whose callbacks may look up sibling components through
    // it.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->RegisterComponent(c);
    if (scene_->awake()) c.RefreshLive(activeInHierarchy());
    return c;
}

Component* GameObject::GetComponentByType(const std::string& typeName) const {
    for (const auto& c : components_) {
        if (c->destroyed()) continue;
        const TypeInfo* info = c->typeInfo();
        if (info && info->name == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::OnParentChanging(Transform* newParent) {
    if (!transform_.parent()) scene_->RemoveRoot(*this);
    if (newParent && &newParent->gameObject().scene() != scene_) {
        // Joining a parent in another scene moves the whole subtree there.
        scene_->AddRoot(*this);
        scene_->TransferSubtree(*this, newParent->gameObject().scene());
        // The object is about to become a child, so it must not stay listed as a root in either
        // scene.
        scene_->RemoveRoot(*this);
        newParent->gameObject().scene().RemoveRoot(*this);
    }
}

void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    Scene::NoteContentsChanged();
    if (!transform_.parent()) scene_->AddRoot(*this);
    // `wasActiveInHierarchy` must be taken before the move. Moving an active object under an
    // inactive parent flips it and refreshes the subtree; moving between two active parents does
    // not.
    if (scene_->awake() && wasActiveInHierarchy != activeInHierarchy()) RefreshSubtree();
}

}  // namespace citydrive
