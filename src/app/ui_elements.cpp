/*
 * Flattens the object trees of two scenes into one list for painting: each entry pairs an object
 * with its live RectTransform and the rectangle that gives.
 */
#include "app/ui_elements.h"

#include <typeinfo>

#include "engine/engine.h"

namespace citydrive {

namespace {

void Collect(GameObject& object, std::vector<UiElement>& out) {
    // An inactive or destroyed object ends the descent, so its children are left out even when
    // they are active themselves.
    if (!object.activeSelf() || object.destroyed()) return;
    // An object without a RectTransform adds nothing, but its children are still visited.
    if (auto* rect = LiveRectTransformOf(object)) out.push_back({&object, rect, rect->CanvasRect()});
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

RectTransform* LiveRectTransformOf(const GameObject& object) {
    for (const auto& c : object.components()) {
        const Component& component = *c;  // named, so typeid reads no expression with effects
        if (typeid(component) == typeid(RectTransform) && !c->destroyed())
            return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

std::vector<UiElement> CollectUiElements(Engine& engine) {
    std::vector<UiElement> out;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->rootObjects()) Collect(*root, out);
    return out;
}

}  // namespace citydrive
