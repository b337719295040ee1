/*
 * Draws one skin at start and puts it on every listed renderer, then on a kill swaps the figure's
 * object for its ragdoll. Both operations are also registered by name, which is how callers that
 * know only the name reach them.
 */
#include "world/pedestrian_manager.h"

#include "engine/log.h"
#include "engine/models/renderer.h"
#include "engine/random.h"
#include "engine/type_registry.h"
#include "world/pedestrian_skin.h"

namespace citydrive {

void PedestrianManager::Start() {
    ChooseRandomSkin();
}

void PedestrianManager::ChooseRandomSkin() {
    const std::string owner = "PedestrianManager on \"" + name() + "\"";
    TextureRef skin = SkinAt(skins, Random::Range(0, static_cast<int32_t>(skins.size())), owner);
    // With an empty `skins` any index is outside the list, so SkinAt warns and gives null; leaving
    // here keeps the materials the parts already have.
    if (skin == nullptr) return;
    for (Renderer* part : skinMaterials) ApplySkin(part, skin, owner);
}

void PedestrianManager::killPedestrian() {
    dead = true;
    if (ragdollBody != nullptr) {
        // The ragdoll waits anywhere (a pool keeps them out of sight): it goes down where the figure was
        // struck, turned as the figure was.
        ragdollBody->transform().SetPositionAndRotation(transform().position(), transform().rotation());
        // Activated only after the move, so the ragdoll never shows at its waiting place.
        ragdollBody->SetActive(true);
    } else {
        Log::Warningf("PedestrianManager on \"{}\": run over without a ragdoll; set ragdollBody", name());
    }
    // Comes last and on both paths: without a ragdoll the figure simply disappears.
    gameObject().SetActive(false);
}

CITYDRIVE_COMPONENT(PedestrianManager) {
    type.Field("skinMaterials", &PedestrianManager::skinMaterials)
        .Field("skins", &PedestrianManager::skins)
        .Field("ragdollBody", &PedestrianManager::ragdollBody)
        .Field("dead", &PedestrianManager::dead)
        .Operation("ChooseRandomSkin", &PedestrianManager::ChooseRandomSkin)
        .Operation("killPedestrian", &PedestrianManager::killPedestrian);
}

}  // namespace citydrive
