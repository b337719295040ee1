/*
 * Dresses a seated figure by index from the hub's list, which is fetched again on each change so
 * the index refers to the hub's current order.
 */
#include "world/pedestrians_skin_manager.h"

#include "engine/log.h"
#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "world/pedestrian_skin.h"

namespace citydrive {

void PedestriansSkinManager::ChangePedSkin(int32_t to) {
    AllMissionsManager* hub = MissionHub();
    if (hub == nullptr) {
        Log::Warningf("PedestriansSkinManager on \"{}\": no mission hub to take skins from", name());
        return;
    }
    usedSkins = hub->PedestrianTextureList;
    const std::string owner = "PedestriansSkinManager on \"" + name() + "\"";
    TextureRef skin = SkinAt(usedSkins, to, owner);
    // An index outside the list or an empty entry ends the change here: usedSkins is already
    // refreshed, but the material and usedTexture still hold the previous skin.
    if (skin == nullptr) return;
    ApplySkin(passangerMat, skin, owner);
    usedTexture = skin;
}

CITYDRIVE_COMPONENT(PedestriansSkinManager) {
    type.Field("passangerMat", &PedestriansSkinManager::passangerMat)
        .Field("usedSkins", &PedestriansSkinManager::usedSkins)
        .Field("usedTexture", &PedestriansSkinManager::usedTexture)
        .Operation("ChangePedSkin", &PedestriansSkinManager::ChangePedSkin);
}

}  // namespace citydrive
