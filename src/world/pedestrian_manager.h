#pragma once
// A street pedestrian: dressed in one random skin on every body part when it starts, and replaced by its
// ragdoll when it is run over. The kit's walking-pedestrian AI calls `killPedestrian` (by name, through its
// run-over hook) when something strikes the figure hard.
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"

namespace citydrive {

class Renderer;

class PedestrianManager : public Component {
  public:
    std::vector<Renderer*> skinMaterials;  ///< the figure's body parts; all wear the same skin
    std::vector<TextureRef> skins;         ///< skins to choose from; default empty
    GameObject* ragdollBody = nullptr;     ///< the ragdoll shown instead of the figure once run over
    bool dead = false;                     ///< the pedestrian has been run over; default false

    void Start() override;

    /// Draws one skin and puts it on every body part.
    void ChooseRandomSkin();
    /// The pedestrian has been run over: the ragdoll replaces the figure for good, where the figure stood.
    void killPedestrian();
};

}  // namespace citydrive
