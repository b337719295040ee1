/*
 * Plays a short walk as a one-way sequence of flags: `left` is cleared and `rotated` set at the
 * far end, and `move` is set at the finish. Each frame runs at most one step of it.
 */
#include "frontend/presentation.h"

#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void Presentation::WalkLeft() {
    // Left is the object's own, so after the half turn this same step leads back.
    transform().SetPosition(transform().position() - transform().right() * speed * Time::deltaTime());
}

void Presentation::Update() {
    const float x = transform().position().x;
    if (x < static_cast<float>(maxX) && left) {
        WalkLeft();
    } else if (!rotated) {
        // A turning frame does not walk; the way back starts on the next one.
        left = false;
        transform().Rotate({0, 180, 0}, true);
        rotated = true;
    } else if (x > 0.0f) {
        WalkLeft();
    } else if (!move) {
        transform().Rotate({0, -90, 0}, true);
        move = true;
    }
}

CITYDRIVE_COMPONENT(Presentation) {
    type.Field("left", &Presentation::left)
        .Field("rotated", &Presentation::rotated)
        .Field("move", &Presentation::move)
        .Field("speed", &Presentation::speed)
        .Field("maxX", &Presentation::maxX);
}

}  // namespace citydrive
