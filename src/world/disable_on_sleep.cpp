/*
 * Each update polls the rigid bodies under the object: one seen moving is remembered in moved_,
 * and a remembered one found asleep is made kinematic and loses its colliders.
 */
#include "world/disable_on_sleep.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"

namespace citydrive {

bool DisableOnSleep::HasMoved(const Rigidbody& body) const {
    return std::find(moved_.begin(), moved_.end(), &body) != moved_.end();
}

void DisableOnSleep::Update() {
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) {
        if (body->IsSleeping()) {
            // Asleep from the start means placed at rest, not settled: it waits to be knocked over.
            if (!HasMoved(*body)) continue;
            body->isKinematic = true;
            for (Collider* shape : body->gameObject().GetComponents<Collider>()) shape->SetEnabled(false);
            continue;
        }
        const float speed = glm::length(body->velocity());
        if (speed > kFlungSpeed) {
            // One flung piece is enough, and the bodies after it are not looked at.
            gameObject().SetActive(false);
            return;
        }
        const bool moving = speed > kMovingSpeed || std::abs(body->angularVelocity().y) > kTurningRate;
        // Checking HasMoved first keeps each body in the list once, however many frames it moves.
        if (moving && !body->isKinematic && !HasMoved(*body)) moved_.push_back(body);
    }
}

CITYDRIVE_COMPONENT(DisableOnSleep) {}

}  // namespace citydrive
