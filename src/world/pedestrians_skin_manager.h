#pragma once
// A seated passenger figure inside a vehicle. The hub's passenger display shows it and dresses it in the
// skin of the passenger who got in last.
#include <cstdint>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"

namespace citydrive {

class PedestriansSkinManager : public Component {
  public:
    GameObject* passangerMat = nullptr;  ///< the seated figure's mesh, whose Renderer material takes the skin
    std::vector<TextureRef> usedSkins;   ///< the hub's skin list, taken at each change; default empty
    TextureRef usedTexture;              ///< the skin worn; default none

    /// Dresses the figure in skin `to` of the hub's list of all pedestrian skins.
    void ChangePedSkin(int32_t to);
};

}  // namespace citydrive
