/*
 * Passes permitted presses to the listeners and registers the button for scene data.
 */
#include "engine/ui/button.h"

#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

bool Button::Click() {
    if (!CanBePressed()) return false;
    // Set first, so listeners already see this press's frame.
    lastPressFrame = Time::frameCount();
    onClick.Invoke();
    return true;
}

CITYDRIVE_COMPONENT(Button) {
    type.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Operation("Click", &Button::Click);
}

}  // namespace citydrive
