/*
 * Bobs the arrow by computing its height from the running game time each frame, so no phase is
 * stored between frames.
 */
#include "world/staduim_floating_arrow.h"

#include <cmath>

#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void StaduimFloatingArrow::Update() {
    const float x = transform().localPosition().x;
    transform().SetLocalPosition(0.12f * Vec3(x, std::sin(Time::time() * speed) + 10.0f, -400.0f));
}

CITYDRIVE_COMPONENT(StaduimFloatingArrow) {
    type.Field("speed", &StaduimFloatingArrow::speed);
}

}  // namespace citydrive
