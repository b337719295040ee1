#include "world/delete_on_finished.h"

#include "engine/log.h"
#include "engine/models/particle_system.h"
#include "engine/objects.h"
#include "engine/type_registry.h"

namespace citydrive {

void DeleteOnFinished::Update() {
    const ParticleSystem* effect = GetComponent<ParticleSystem>();
    if (effect == nullptr) {
        // Without an effect there is nothing to wait for; keep the object rather than guess.
        if (!warnedNoEffect_)
            Log::Warningf("DeleteOnFinished on \"{}\": the object has no ParticleSystem; it is kept", name());
        warnedNoEffect_ = true;
        return;
    }
    if (!effect->isEmitting() && !gameObject().pendingDestroy()) Destroy(&gameObject());
}

CITYDRIVE_COMPONENT(DeleteOnFinished) {}

}  // namespace citydrive
