/*
 * Keeps the range and null checks for skins in one place, so callers can pass an index or a target
 * unchecked and a failure becomes a warning under their own name.
 */
#include "world/pedestrian_skin.h"

#include "engine/element_at.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/models/renderer.h"

namespace citydrive {

TextureRef SkinAt(const std::vector<TextureRef>& skins, int32_t index, std::string_view owner) {
    if (!InRange(skins, index)) {
        Log::Warningf("{}: skin {} is not in its list of {} skins; keeping the skin it wears", owner, index,
                      skins.size());
        return nullptr;
    }
    return skins[static_cast<size_t>(index)];
}

void ApplySkin(Renderer* renderer, const TextureRef& skin, std::string_view owner) {
    if (renderer == nullptr) {
        Log::Warningf("{}: no mesh renderer to dress; set its mesh in the scene", owner);
        return;
    }
    renderer->material.SetTexture(kSkinSlot, skin);
}

void ApplySkin(GameObject* mesh, const TextureRef& skin, std::string_view owner) {
    // A missing mesh and a mesh without a Renderer both become a null renderer, which the other
    // overload reports.
    ApplySkin(mesh != nullptr ? mesh->GetComponent<Renderer>() : nullptr, skin, owner);
}

}  // namespace citydrive
