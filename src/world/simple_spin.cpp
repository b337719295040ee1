/*
 * Spins an object about one local axis while its own Renderer is visible to a camera, through
 * either its transform or its rigid body.
 */
#include "world/simple_spin.h"

#include "engine/log.h"
#include "engine/models/renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "world/camera_visibility.h"

namespace citydrive {

void SimpleSpin::Update() {
    const Renderer* look = GetComponent<Renderer>();
    // An object without a Renderer on itself counts as unseen and does not spin, even if its
    // children are drawn.
    if (look == nullptr || !IsVisibleToCamera(*look)) return;
    const float dt = Time::deltaTime();
    // Degrees for this frame: a speed of 90 over a 0.02 s frame gives 1.8.
    const float angle = speed * dt;
    const Vec3 turn = useY ? Vec3(0, angle, 0) : Vec3(0, 0, angle);
    if (!useRigidBody) {
        transform().Rotate(turn);
        return;
    }
    Rigidbody* body = GetComponent<Rigidbody>();
    if (body == nullptr) {
        // Update runs every frame, so the flag limits this warning to one per component.
        if (!warnedNoBody_)
            Log::Warningf("SimpleSpin on \"{}\": useRigidBody is set but the object has no Rigidbody",
                          name());
        warnedNoBody_ = true;
        return;
    }
    // Bodies live in the ground plane: only the turn about Y reaches the body.
    body->MoveRotation(transform().rotation() * EulerDegrees(turn * dt));
}

CITYDRIVE_COMPONENT(SimpleSpin) {
    type.Field("speed", &SimpleSpin::speed)
        .Field("useY", &SimpleSpin::useY)
        .Field("useRigidBody", &SimpleSpin::useRigidBody);
}

}  // namespace citydrive
