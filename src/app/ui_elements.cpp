#include "app/ui_elements.h"

#include <typeinfo>

#include "engine/engine.h"

namespace citydrive {

namespace {

/// The object's live RectTransform, by an exact type test (the class has no subclasses): the walk visits
/// every object of a big city each frame, and a failing cast on each of their components cost about a
/// millisecond.
RectTransform* RectOf(const GameObject& object) {
    for (const auto& c : object.components())
        if (typeid(*c) == typeid(RectTransform) && !c->destroyed())
            return static_cast<RectTransform*>(c.get());
    return nullptr;
}

void Collect(GameObject& object, std::vector<UiElement>& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (auto* rect = RectOf(object)) out.push_back({&object, rect, rect->CanvasRect()});
    for (Transform* child : object.transform().children()) Collect(child->gameObject(), out);
}

}  // namespace

std::vector<UiElement> CollectUiElements(Engine& engine) {
    std::vector<UiElement> out;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->rootObjects()) Collect(*root, out);
    return out;
}

}  // namespace citydrive
