/*
 * Caches a walk of both scenes' object trees and derives from it the elements that are active now.
 * Refresh walks again through Gather when the contents epoch or either scene has changed, then
 * filters the cached entries. elements_ and shown_ grow in step, which lets parts() turn an
 * element index into its entry. Entries hold raw pointers, so after a contents change Refresh must
 * run before the list is read.
 */
#include "app/ui_element_list.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace citydrive {

namespace {

template <class T>
std::vector<const T*> ConstAll(const GameObject& object) {
    std::vector<const T*> out;
    for (T* t : object.GetComponents<T>()) out.push_back(t);
    return out;
}

}  // namespace

void UiElementList::Gather(GameObject& object) {
    // A destroyed object cuts off its whole subtree. Inactive objects are kept, because switching
    // them on does not trigger a new walk.
    if (object.destroyed()) return;
    if (RectTransform* rect = LiveRectTransformOf(object)) {
        Entry entry;
        entry.object = &object;
        entry.rect = rect;
        entry.parts.button = object.GetComponentInParent<Button>();
        entry.parts.images = ConstAll<Image>(object);
        entry.parts.slider = object.GetComponent<Slider>();
        entry.parts.toggle = object.GetComponent<Toggle>();
        entry.parts.texts = ConstAll<Text>(object);
        entries_.push_back(std::move(entry));
    }
    // Children follow their parent, and objects without a rect are still descended into, since a
    // descendant may have one.
    for (Transform* child : object.transform().children()) Gather(child->gameObject());
}

void UiElementList::Refresh(Engine& engine) {
    Scene& active = engine.activeScene();
    Scene& persistent = engine.persistentScene();
    // gathered_ forces the first walk, when the epoch could happen to equal its initial 0.
    if (!gathered_ || epoch_ != Scene::contentsEpoch() || active_ != &active || persistent_ != &persistent) {
        entries_.clear();
        for (Scene* scene : {&active, &persistent})
            for (GameObject* root : scene->rootObjects()) Gather(*root);
        epoch_ = Scene::contentsEpoch();
        active_ = &active;
        persistent_ = &persistent;
        gathered_ = true;
    }
    // Objects switched on or off do not change the contents: which entries show is asked every frame.
    elements_.clear();
    shown_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& entry = entries_[i];
        if (!entry.object->activeInHierarchy()) continue;
        elements_.push_back({entry.object, entry.rect, entry.rect->CanvasRect()});
        shown_.push_back(i);
    }
}

}  // namespace citydrive
