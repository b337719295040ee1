/*
 * Swaps an intact pane for a shattered copy when a collider tagged "Player" enters, and lets
 * RespawnGlass bring the pane back.
 */
#include "world/breakable_glass.h"

#include "engine/log.h"
#include "engine/objects.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"

namespace citydrive {

void BreakableGlass::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (breakableGlass == nullptr) {
        Log::Warningf("BreakableGlass on \"{}\": breakableGlass is not set; nothing is spawned", name());
    } else if (GameObject* shards =
                   Instantiate(*breakableGlass, transform().position(), transform().rotation())) {
        // Instantiate is given only a position and rotation, so the scale is copied here to make
        // the shards match this object's size.
        shards->transform().SetLocalScale(transform().localScale());
        shards->transform().SetPosition(transform().position());
    }
    // Runs whether or not a copy was spawned, so the pane vanishes even without a template.
    if (wholeGlass != nullptr) wholeGlass->SetActive(false);
}

void BreakableGlass::RespawnGlass() {
    if (wholeGlass != nullptr) wholeGlass->SetActive(true);
}

CITYDRIVE_COMPONENT(BreakableGlass) {
    type.Field("breakableGlass", &BreakableGlass::breakableGlass)
        .Field("wholeGlass", &BreakableGlass::wholeGlass)
        .Operation("RespawnGlass", &BreakableGlass::RespawnGlass);
}

}  // namespace citydrive
