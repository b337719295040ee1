#pragma once
// Scene data may leave an object or label reference empty (a level without a finish screen, a manager without
// a goal text); these act on a reference only when it is set.
#include <string>

#include "engine/game_object.h"
#include "engine/ui/text.h"

namespace citydrive::optional_refs {

inline void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

inline void SetText(Text* text, const std::string& value) {
    if (text != nullptr) text->text = value;
}

}  // namespace citydrive::optional_refs
