#include "kit/character_user_input.h"

#include "engine/input.h"
#include "engine/type_registry.h"
#include "kit/character_motion.h"

namespace citydrive {

void CharacterUserInput::Update() {
    const Input& input = Input::Current();
    moveInput = {input.GetAxis("Horizontal"), input.GetAxis("Vertical")};
    runInput = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift) || input.GetAxis("Run") > 0.5f;
    if (auto* motion = GetComponent<CharacterMotion>()) {
        motion->SetMoveInput(moveInput);
        motion->SetRunning(runInput);
    }
}

void CharacterUserInput::OnDisable() {
    // The last input must not keep the character walking while the player has no say.
    moveInput = {0, 0};
    runInput = false;
    if (auto* motion = GetComponent<CharacterMotion>()) {
        motion->SetMoveInput(moveInput);
        motion->SetRunning(false);
    }
}

CITYDRIVE_COMPONENT(CharacterUserInput) {}

}  // namespace citydrive
