#include "kit/character_motion.h"

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

void CharacterMotion::Awake() {
    if (rigidbody == nullptr) rigidbody = gameObject().GetComponent<Rigidbody>();
}

void CharacterMotion::FixedUpdate() {
    if (rigidbody == nullptr) return;
    Vec2 in = moveInput_;
    if (glm::length(in) > 1.0f) in = glm::normalize(in);
    const Vec3 v = rigidbody->velocity();
    rigidbody->SetVelocity({in.x * walkSpeed, v.y, in.y * walkSpeed});
}

void CharacterMotion::OnDisable() {
    moveInput_ = {0, 0};
    if (rigidbody != nullptr) rigidbody->SetVelocity({0, 0, 0});
}

CITYDRIVE_COMPONENT(CharacterMotion) {
    type.Field("walkSpeed", &CharacterMotion::walkSpeed)
        .Field("turnSpeed", &CharacterMotion::turnSpeed)
        .Field("rigidbody", &CharacterMotion::rigidbody);
}

}  // namespace citydrive
