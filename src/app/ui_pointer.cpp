/*
 * Turns a canvas point into the control under it, and a found control into an action.
 * FindPressTarget scans from the front and climbs from the hit element to its owner; Press carries
 * the action out. Both ask Accepts, because the control may change between the two calls.
 */
#include "app/ui_pointer.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace citydrive {

namespace {

/// The nearest control at or above `object`.
PressTarget OwningControl(GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        PressTarget target;
        target.object = &o;
        // On one object a button wins over a toggle, and a toggle over a slider; just one of the
        // three pointers is set.
        if ((target.button = o.GetComponent<Button>())) return target;
        if ((target.toggle = o.GetComponent<Toggle>())) return target;
        if ((target.slider = o.GetComponent<Slider>())) return target;
    }
    return {};
}

bool Accepts(const PressTarget& t) {
    if (t.button) return t.button->CanBePressed();
    if (t.toggle) return t.toggle->interactable && t.toggle->isActiveAndEnabled();
    if (t.slider) return t.slider->interactable && t.slider->isActiveAndEnabled();
    return false;
}

bool BlocksPresses(const GameObject& object) {
    const Image* image = object.GetComponent<Image>();
    return image && image->enabled() && image->raycastTarget;
}

}  // namespace

PressTarget FindPressTarget(const std::vector<UiElement>& elements, Vec2 canvas) {
    // The list is in back-to-front draw order, so it is read in reverse.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->area.Contains(canvas)) continue;
        PressTarget target = OwningControl(*it->object);
        if (target) {
            if (!Accepts(target)) return {};
            if (target.slider) {
                // The hit may be a child of the slider, so the value is measured on the slider's
                // own rectangle. With x 100, width 200 and a range of 10 to 20, a press at 150
                // gives t 0.25 and the value 12.5.
                const RectTransform* rect = target.object->GetComponent<RectTransform>();
                const RectTransform::Rect area = rect ? rect->CanvasRect() : it->area;
                // A zero width would divide by zero, so it yields the minimum value.
                const float t =
                    area.width > 0 ? std::clamp((canvas.x - area.x) / area.width, 0.0f, 1.0f) : 0.0f;
                target.sliderValue =
                    target.slider->minValue + (target.slider->maxValue - target.slider->minValue) * t;
            }
            return target;
        }
        if (BlocksPresses(*it->object)) return {};
    }
    return {};
}

bool Press(const PressTarget& target) {
    // The destroyed test comes before Accepts, which calls into the target's components.
    if (!target || target.object->destroyed() || !Accepts(target)) return false;
    if (target.button) return target.button->Click();
    if (target.toggle) return target.toggle->Click();
    target.slider->SetValue(target.sliderValue);
    return true;
}

}  // namespace citydrive
