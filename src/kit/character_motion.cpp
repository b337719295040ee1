/*
 * Turns the stored walk input into a velocity and a heading for the character's body on each
 * physics step. FixedUpdate limits the input, lets the walk-around helper bend the way past
 * vehicles, then sets the body's velocity and calls TurnToward. Input is kept between steps until
 * it is replaced or the component is disabled.
 */
#include "kit/character_motion.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "kit/ground_math.h"
#include "kit/walk_around.h"

namespace citydrive {

namespace {
constexpr float kBodyRadius = 0.35f;  // half the walking character's width, metres
}  // namespace

void CharacterMotion::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
}

void CharacterMotion::TurnToward(float headingDegrees, float seconds) {
    const float heading = YawOf(transform().rotation());
    const float step = std::max(0.0f, turnSpeed) * seconds;
    // Wrapping picks the shorter way round: from 170 to -170 the difference of -340 becomes 20,
    // and at 540 degrees per second over 0.02 s it is cut to 10.8.
    const float turn = std::clamp(kit::WrapDegrees(headingDegrees - heading), -step, step);
    if (turn != 0.0f) transform().SetRotation(YawDegrees(heading + turn));
}

void CharacterMotion::FixedUpdate() {
    if (rigidbody == nullptr || suspended_) return;
    Vec2 in = moveInput_;
    // Only input longer than 1 is shortened, so a diagonal (1, 1) walks no faster than straight
    // ahead, while a half-pushed stick keeps its slower pace.
    if (glm::length(in) > 1.0f) in = glm::normalize(in);
    const float speed = running_ ? runSpeed : walkSpeed;
    // Walking into a vehicle (up to a car to get in) it steps along its side rather than shove it.
    const Vec3 way = walkAround_.Steer(gameObject().scene().engine().physics(), transform(), kBodyRadius,
                                       Vec3{in.x, 0.0f, in.y});
    rigidbody->SetVelocity(way * speed);
    // Facing follows the input, not the detour; near-zero input keeps the last heading.
    if (glm::length(in) > 0.05f) TurnToward(kit::HeadingOf({in.x, 0.0f, in.y}), Time::fixedDeltaTime());
}

void CharacterMotion::OnDisable() {
    moveInput_ = {0, 0};
    running_ = false;
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
}

CITYDRIVE_COMPONENT(CharacterMotion) {
    type.Field("walkSpeed", &CharacterMotion::walkSpeed)
        .Field("runSpeed", &CharacterMotion::runSpeed)
        .Field("turnSpeed", &CharacterMotion::turnSpeed)
        .Field("rigidbody", &CharacterMotion::rigidbody);
}

}  // namespace citydrive
