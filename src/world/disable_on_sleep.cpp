/*
 * Polls the rigid bodies each frame, freezing sleeping ones and switching the whole object off for
 * a flung one.
 */
#include "world/disable_on_sleep.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

void DisableOnSleep::Update() {
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) {
        if (body->IsSleeping()) {
            body->isKinematic = true;
            // Covers the colliders on the body's own object, not those on its children.
            for (Collider* shape : body->gameObject().GetComponents<Collider>()) shape->SetEnabled(false);
        } else if (glm::length(body->velocity()) > kFlungSpeed) {
            gameObject().SetActive(false);
            return;
        }
    }
}

CITYDRIVE_COMPONENT(DisableOnSleep) {}

}  // namespace citydrive
