/*
 * Counts the lifetime down each frame; at the default of 0 the object goes on its first update.
 */
#include "world/dispawn_in_seconds.h"

#include "engine/objects.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void DispawnInSeconds::Update() {
    dispawnIn -= Time::deltaTime();
    // The pendingDestroy check avoids a second request.
    if (dispawnIn <= 0.0f && !gameObject().pendingDestroy()) Destroy(&gameObject());
}

CITYDRIVE_COMPONENT(DispawnInSeconds) {
    type.Field("dispawnIn", &DispawnInSeconds::dispawnIn);
}

}  // namespace citydrive
