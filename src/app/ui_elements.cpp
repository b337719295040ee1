#include "app/ui_elements.h"

#include "engine/engine.h"

namespace citydrive {

namespace {

void Collect(GameObject& object, std::vector<UiElement>& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) out.push_back({&object, rect, rect->CanvasRect()});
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
