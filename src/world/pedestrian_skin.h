#pragma once
// Skins of people: a texture on the "_MainTex" slot of a mesh's material. Shared by the mission pedestrians,
// the street pedestrians and the seated passengers.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets.h"

namespace citydrive {

class GameObject;
class Renderer;

/// The material slot a skin goes into.
inline constexpr const char* kSkinSlot = "_MainTex";

/// The skin at `index` of `skins`, or null (with a warning naming `owner`) outside the list.
TextureRef SkinAt(const std::vector<TextureRef>& skins, int32_t index, std::string_view owner);
/// Puts `skin` on the main slot of `renderer`'s material; a null renderer is reported for `owner`.
void ApplySkin(Renderer* renderer, const TextureRef& skin, std::string_view owner);
/// Puts `skin` on the material of the Renderer on `mesh`; a missing mesh or renderer is reported for `owner`.
void ApplySkin(GameObject* mesh, const TextureRef& skin, std::string_view owner);

}  // namespace citydrive
