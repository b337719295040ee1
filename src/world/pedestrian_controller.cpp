/*
 * Runs one figure through named motions and dresses it from the hub's skin lists. ChangeAnimation
 * stores the motion's name and Update reads it back every frame, so that string and the countdown
 * in overrideDisable are the whole state of a walk. When the countdown ends, ResetPedestrain
 * restores the pose and parent that Start captured, so Start has to run before any reset. Dressing
 * is separate: ShowRandomtexture refreshes usedSkins and picks an index, while ChangePedSkin draws
 * from whichever list was stored last.
 */
#include "world/pedestrian_controller.h"

#include "engine/log.h"
#include "engine/models/animation_player.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "world/pedestrian_skin.h"

namespace citydrive {

void PedestrianController::Start() {
    originalPosition = transform().position();
    originalRotation = transform().rotation();
    parentObject = transform().parent();
    if (isMale) ChangeAnimation("idle");
}

void PedestrianController::Update() {
    if (currentAnimtion != "walk") return;
    const float dt = Time::deltaTime();
    // Time is taken off before moving, so the frame that ends the walk resets the figure without a
    // last step: 3 s at 1.5 units per second covers just under 4.5 units.
    overrideDisable -= dt;
    if (overrideDisable <= 0.0f) {
        // Put back before hiding, so the figure is found at its start pose the next time it is shown.
        ResetPedestrain();
        gameObject().SetActive(false);
        return;
    }
    transform().Translate(transform().forward() * (kWalkSpeed * dt), true);
}

void PedestrianController::ChangeAnimation(std::string to) {
    currentAnimtion = std::move(to);
    AnimationClipRef selected;
    if (currentAnimtion == "idle") {
        selected = idleAnimation;
    } else if (currentAnimtion == "walk") {
        overrideDisable = kWalkSeconds;
        selected = walkAnimation;
    } else if (currentAnimtion == "wave") {
        selected = waveAnimation;
    } else {
        // The new name is already stored, so Update no longer moves the figure; the player keeps
        // the clip it had.
        return;
    }
    // Looked up only after the motion is stored, so a figure without a player still walks and is
    // hidden on time, just without a clip.
    AnimationPlayer* player = pedestrianAnimaition.empty() ? nullptr : pedestrianAnimaition.front();
    if (player == nullptr) {
        Log::Warningf(
            "PedestrianController on \"{}\": no animation player for \"{}\"; set pedestrianAnimaition",
            name(), currentAnimtion);
        return;
    }
    player->clip = selected;
    player->Play();
}

void PedestrianController::ResetPedestrain() {
    gameObject().SetActive(true);
    // The parent comes first because the saved rotation and position are world values; writing
    // them last makes them hold under the restored parent.
    transform().SetParent(parentObject, true);
    transform().SetRotation(originalRotation);
    transform().SetPosition(originalPosition);
    // Left at "walk" with the countdown spent, the next Update would hide the figure again as soon
    // as it was shown.
    currentAnimtion.clear();
}

void PedestrianController::ShowRandomtexture(bool isRealRandom) {
    AllMissionsManager* hub = MissionHub();
    if (hub == nullptr) {
        Log::Warningf("PedestrianController on \"{}\": no mission hub to take skins from", name());
        return;
    }
    usedSkins = isMale ? hub->PedestrianMalesTextureList : hub->PedestrianTextureList;
    const auto count = static_cast<int32_t>(usedSkins.size());
    if (isRealRandom) {
        textIndex = Random::Range(0, count);
    } else {
        // The index steps on and wraps: with 3 skins it goes 0, 1, 2, then 0. An empty list also
        // gives 0, which SkinAt rejects.
        textIndex += 1;
        if (textIndex >= count) textIndex = 0;
    }
    ChangePedSkin(textIndex);
}

void PedestrianController::ChangePedSkin(int32_t to) {
    TextureRef skin = SkinAt(usedSkins, to, "PedestrianController on \"" + name() + "\"");
    // Null means an index outside the list or an empty entry in it; either way usedSkin and the
    // material stay unchanged.
    if (skin == nullptr) return;
    usedSkin = skin;
    ApplySkin(passangerMat, skin, "PedestrianController on \"" + name() + "\"");
}

CITYDRIVE_COMPONENT(PedestrianController) {
    using P = PedestrianController;
    type.Field("pedestrianAnimaition", &P::pedestrianAnimaition)
        .Field("idleAnimation", &P::idleAnimation)
        .Field("walkAnimation", &P::walkAnimation)
        .Field("waveAnimation", &P::waveAnimation)
        .Field("currentAnimtion", &P::currentAnimtion)
        .Field("passangerMat", &P::passangerMat)
        .Field("usedSkins", &P::usedSkins)
        .Field("usedSkin", &P::usedSkin)
        .Field("isMale", &P::isMale)
        .Field("overrideDisable", &P::overrideDisable)
        .Field("originalPosition", &P::originalPosition)
        .Field("originalRotation", &P::originalRotation)
        .Field("parentObject", &P::parentObject)
        .Field("textIndex", &P::textIndex)
        .Operation("ChangeAnimation", &P::ChangeAnimation)
        .Operation("ResetPedestrain", &P::ResetPedestrain)
        .Operation("ShowRandomtexture", &P::ShowRandomtexture)
        .Operation("ChangePedSkin", &P::ChangePedSkin);
}

}  // namespace citydrive
