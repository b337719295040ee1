/*
 * Holds an on/off state and tells listeners when it changes; a press goes through SetIsOn, which
 * itself ignores `interactable`.
 */
#include "engine/ui/toggle.h"

#include "engine/type_registry.h"

namespace citydrive {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // The state is stored first, so listeners that call isOn() read the new one.
    onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

CITYDRIVE_COMPONENT(Toggle) {
    type.Field("interactable", &Toggle::interactable)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("Click", &Toggle::Click);
}

}  // namespace citydrive
