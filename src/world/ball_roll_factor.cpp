#include "world/ball_roll_factor.h"

#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void BallRollFactor::Start() {
    RB = GetComponent<Rigidbody>();
}

void BallRollFactor::Update() {
    if (RB == nullptr || RB->destroyed() || RB->IsSleeping()) return;
    // Stopped time stops the ball as it stops its physics: no frame of a pause may slow it.
    if (Time::deltaTime() <= 0.0f) return;
    RB->SetVelocity(RB->velocity() * rollSmoothTime);
}

CITYDRIVE_COMPONENT(BallRollFactor) {
    type.Field("rollSmoothTime", &BallRollFactor::rollSmoothTime).Field("RB", &BallRollFactor::RB);
}

}  // namespace citydrive
