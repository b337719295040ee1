/*
 * Drives one rigid body from the keyboard. The body is looked up once on waking; each frame then
 * adds the push first and trims the body's velocity second.
 */
#include "frontend/player_controller.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"
#include "platform/application.h"

namespace citydrive {

bool PlayerController::IsMobilePlatform() {
    const std::string& platform = Engine::Current().services().application().platform;
    return platform == "Android" || platform == "IPhonePlayer";
}

void PlayerController::Awake() {
    Body = GetComponent<Rigidbody>();
}

void PlayerController::Update() {
    if (Body == nullptr || Body->destroyed()) return;
    if (!IsMobilePlatform() && Input::Current().GetKey(Key::W)) Body->AddForce({0, 0, DragForce});
    const Vec3 velocity = Body->velocity();
    const float speed = glm::length(velocity);
    // A negative `MaxSpeed` counts as 0, which holds the body still.
    const float limit = std::max(MaxSpeed, 0.0f);
    // The direction is kept and all three axes count: speed 10 under a limit of 4 is multiplied by
    // 0.4. A speed of 0 is never above the limit, so it is never the divisor.
    if (speed > limit) Body->SetVelocity(velocity * (limit / speed));
}

CITYDRIVE_COMPONENT(PlayerController) {
    type.Field("Body", &PlayerController::Body)
        .Field("MaxSpeed", &PlayerController::MaxSpeed)
        .Field("DragForce", &PlayerController::DragForce);
}

}  // namespace citydrive
