#pragma once
// A mission pedestrian: a figure a level places in the world (the robbery witness, a taxi fare, school
// children). It stands idle, waves, or walks forward for a few seconds and is then put back where it stood
// at start and hidden, ready for the next run. Its skin comes from the hub's skin lists and is shown on the
// "_MainTex" slot of its mesh's material.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class AnimationPlayer;

class PedestrianController : public Component {
  public:
    /// Seconds a figure walks before it is put back and hidden.
    static constexpr float kWalkSeconds = 3.0f;
    /// World units per second a walking figure moves along its facing.
    static constexpr float kWalkSpeed = 1.5f;

    std::vector<AnimationPlayer*> pedestrianAnimaition;  ///< the figure's players; only the first is used
    AnimationClipRef idleAnimation;                      ///< clip of "idle"; default none
    AnimationClipRef walkAnimation;                      ///< clip of "walk"; default none
    AnimationClipRef waveAnimation;                      ///< clip of "wave"; default none
    std::string currentAnimtion;           ///< current motion: "idle", "walk", "wave", another text, or empty
    GameObject* passangerMat = nullptr;    ///< the figure's mesh, whose Renderer material takes the skin
    std::vector<TextureRef> usedSkins;     ///< the skin list last chosen from; default empty
    TextureRef usedSkin;                   ///< the skin worn; default none
    bool isMale = false;                   ///< picks the male skin list and starts idle; default false
    float overrideDisable = kWalkSeconds;  ///< seconds of walking left, 3 at construction and each walk
    Vec3 originalPosition{0, 0, 0};        ///< world position at start
    Quat originalRotation{1, 0, 0, 0};     ///< world rotation at start
    Transform* parentObject = nullptr;     ///< parent at start (null for a root object)
    int32_t textIndex = 0;                 ///< index of the worn skin in `usedSkins`, default 0

    void Start() override;
    void Update() override;

    /// Makes `to` the current motion; "idle", "walk" and "wave" also play their clip ("walk" restarts the
    /// walking time). Any other text only changes the name, which stops a walk.
    void ChangeAnimation(std::string to);
    /// Shows the figure again under its start parent at its start pose, with no motion.
    void ResetPedestrain();
    /// Dresses the figure from the hub's list: a random skin, or the next one in turn.
    void ShowRandomtexture(bool isRealRandom);
    /// Dresses the figure in skin `to` of `usedSkins`.
    void ChangePedSkin(int32_t to);
};

}  // namespace citydrive
