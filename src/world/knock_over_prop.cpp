#include "world/knock_over_prop.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/type_registry.h"

namespace citydrive {

void KnockOverProp::Awake() {
    upright_ = transform().rotation();
}

void KnockOverProp::OnCollisionEnter(Collision& collision) {
    if (knockedOver || !collision.rigidbody) return;
    // What came at it, as it came: the hit is reported before the prop's stop is felt.
    const Vec3 v = collision.relativeVelocity;
    const float speed = std::hypot(v.x, v.z);
    if (!std::isfinite(speed) || speed * 3.6f < knockSpeed) return;
    knockedOver = true;
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true))
        if (!c->isTrigger) c->SetEnabled(false);
    // The collision has taken the vehicle's speed; it goes on with most of it instead.
    const float kept = std::clamp(keptSpeed, 0.0f, 1.0f);
    collision.rigidbody->SetVelocity({v.x * kept, 0, v.z * kept});
    // It falls the way it was pushed: about the level axis across the push.
    axis_ = glm::normalize(Vec3{v.z, 0, -v.x});
}

void KnockOverProp::Update() {
    if (!knockedOver || fallen >= 90.0f) return;
    const float rate = 90.0f / std::max(0.05f, fallTime);
    fallen = std::min(90.0f, fallen + rate * Time::deltaTime());
    // Faster as it goes, as a falling pole does.
    const float share = fallen / 90.0f;
    const float angle = 90.0f * share * share;
    transform().SetRotation(glm::angleAxis(glm::radians(angle), axis_) * upright_);
}

CITYDRIVE_COMPONENT(KnockOverProp) {
    type.Field("knockSpeed", &KnockOverProp::knockSpeed)
        .Field("keptSpeed", &KnockOverProp::keptSpeed)
        .Field("fallTime", &KnockOverProp::fallTime)
        .Field("knockedOver", &KnockOverProp::knockedOver)
        .Field("fallen", &KnockOverProp::fallen);
}

}  // namespace citydrive
