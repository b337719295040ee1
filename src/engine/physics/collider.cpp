#include "engine/physics/collider.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

Rigidbody* Collider::attachedRigidbody() const {
    if (fixture_) return builtOwner_;
    // Not built yet: the nearest body that is in the world, as the next step will find it.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::OnEnable() {
    gameObject().scene().engine().physics().AddCollider(*this);
}
void Collider::OnDisable() {
    gameObject().scene().engine().physics().RemoveCollider(*this);
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

CITYDRIVE_COMPONENT(Collider) {
    type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace citydrive
