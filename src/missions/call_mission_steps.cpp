/*
 * Implements the non-template steps that the two call kinds share: screen checks, reward texts,
 * camera switches and trigger contacts. A contact passes through PlayerInside, whose true result
 * tells the caller to add its own goal action. Scenes then cut to the scene camera, and
 * ReturnFromScene undoes that and releases the player through the hub.
 */
#include "missions/call_mission_steps.h"

#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "missions/mission_trigger.h"
#include "state/money_format.h"
#include "state/money_math.h"

namespace citydrive {

namespace CallMissionSteps {

bool AnyScreenOpen(const MissionManager& manager) {
    // The manager's own row is checked first, so an open screen is found even without a hub.
    for (const GameObject* screen : manager.missionScreens)
        if (screen != nullptr && screen->activeInHierarchy()) return true;
    // Every kind has its own row of screens: a call waits while another kind's offer or level is on the
    // screen too, so two offers never stand one over the other and the start button starts the one shown.
    const AllMissionsManager* hub = MissionHub();
    return hub != nullptr && hub->AnyMissionScreenOpen();
}

void FillRewardButtons(MissionManager& manager, int32_t reward) {
    if (manager.rewardButtonText != nullptr) manager.rewardButtonText->text = "$ " + GroupedNumber(reward);
    // The doubling saturates, so a very large reward cannot wrap round to a negative text.
    if (manager.doubleRewardButtonText != nullptr)
        manager.doubleRewardButtonText->text = "$ " + GroupedNumber(SaturatingAdd(reward, reward));
}

void CutToSceneCamera(GameObject* mainCamera, GameObject* starterCamera, const Transform* point) {
    // Without a point the scene camera still takes over, from wherever it stands.
    if (starterCamera != nullptr && point != nullptr)
        starterCamera->transform().SetPositionAndRotation(point->position(), point->rotation());
    if (mainCamera != nullptr) mainCamera->SetActive(false);
    if (starterCamera != nullptr) starterCamera->SetActive(true);
}

void CutToMainCamera(GameObject* mainCamera, GameObject* starterCamera) {
    if (mainCamera != nullptr) mainCamera->SetActive(true);
    if (starterCamera != nullptr) starterCamera->SetActive(false);
}

void ReturnFromScene(GameObject* mainCamera, GameObject* starterCamera) {
    CutToMainCamera(mainCamera, starterCamera);
    if (AllMissionsManager* hub = MissionHub()) {
        hub->SetFreezeInOutVehicle(false);
        hub->EnablePlayerControls();
        hub->SetPlayerBusy(false);
    }
}

bool PlayerInside(MissionTrigger& trigger, Collider& other) {
    // A contact that was already handled stops here, so staying inside does not repeat it in the
    // next physics step.
    if (trigger.isTriggerActive || !MissionTrigger::IsPlayer(other)) return false;
    if (trigger.IsStarter()) {
        trigger.StarterReached();
        // False although the offer was made: true is kept for goals, where the caller adds its
        // scene.
        return false;
    }
    trigger.VehicleWaypointStep(other);
    // The flag was false on the way in, so true here means this very step made the goal count.
    return trigger.isTriggerActive;
}

void PlayerLeft(MissionTrigger& trigger, MissionManager* manager, Collider& other) {
    if (!MissionTrigger::IsPlayer(other)) return;
    if (trigger.IsWaypoint()) {
        if (manager != nullptr) manager->RemoveVehicleNotAllowedCheckPoint();
    } else if (trigger.IsStarter()) {
        trigger.StarterLeft();
    }
}

}  // namespace CallMissionSteps

}  // namespace citydrive
