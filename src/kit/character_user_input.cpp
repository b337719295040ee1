#include "kit/character_user_input.h"

#include "engine/input.h"
#include "engine/type_registry.h"
#include "kit/character_motion.h"

namespace citydrive {

void CharacterUserInput::Update() {
    const Input& input = Input::Current();
    moveInput = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
    if (auto* motion = GetComponent<CharacterMotion>()) motion->SetMoveInput(moveInput);
}

CITYDRIVE_COMPONENT(CharacterUserInput) {}

}  // namespace citydrive
