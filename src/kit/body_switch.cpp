#include "kit/body_switch.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace citydrive {

void BodySwitch::TurnOff(GameObject& object, Rigidbody& body) {
    if (off_) return;
    off_ = true;
    shapes_.clear();
    // Shapes first: without them the body leaves no static stand-ins behind when it goes.
    for (Collider* c : object.GetComponentsInChildren<Collider>(true)) {
        if (!c->enabled() || c->gameObject().GetComponentInParent<Rigidbody>() != &body) continue;
        c->SetEnabled(false);
        shapes_.push_back(c);
    }
    bodyWasOn_ = body.enabled();
    body.SetEnabled(false);
}

void BodySwitch::TurnOn(Rigidbody& body, const Vec3& velocity) {
    if (!off_) return;
    off_ = false;
    // Set while the body is out, the velocity is the one it is made with.
    body.SetVelocity(velocity);
    body.SetAngularVelocity({0, 0, 0});
    if (bodyWasOn_) body.SetEnabled(true);
    for (Collider* c : shapes_)
        if (!c->destroyed()) c->SetEnabled(true);
    shapes_.clear();
}

}  // namespace citydrive
