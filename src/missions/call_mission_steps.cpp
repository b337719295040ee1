#include "missions/call_mission_steps.h"

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "missions/mission_trigger.h"
#include "state/money_format.h"
#include "state/money_math.h"

namespace citydrive {

namespace CallMissionSteps {

bool AnyScreenOpen(const MissionManager& manager) {
    for (const GameObject* screen : manager.missionScreens)
        if (screen != nullptr && screen->activeInHierarchy()) return true;
    return false;
}

void TurnArrowTowards(GameObject* arrow, const GameObject* goal) {
    if (arrow == nullptr || goal == nullptr || !arrow->activeInHierarchy()) return;
    Transform& turned = arrow->transform();
    Vec3 target = goal->transform().position();
    target.y = turned.position().y;
    if (target != turned.position()) turned.LookAt(target);
}

void FillRewardButtons(MissionManager& manager, int32_t reward) {
    if (manager.rewardButtonText != nullptr) manager.rewardButtonText->text = "$ " + GroupedNumber(reward);
    if (manager.doubleRewardButtonText != nullptr)
        manager.doubleRewardButtonText->text = "$ " + GroupedNumber(SaturatingAdd(reward, reward));
}

void CutToSceneCamera(GameObject* mainCamera, GameObject* starterCamera, const Transform* point) {
    if (starterCamera != nullptr && point != nullptr)
        starterCamera->transform().SetPositionAndRotation(point->position(), point->rotation());
    if (mainCamera != nullptr) mainCamera->SetActive(false);
    if (starterCamera != nullptr) starterCamera->SetActive(true);
}

void CutToMainCamera(GameObject* mainCamera, GameObject* starterCamera) {
    if (mainCamera != nullptr) mainCamera->SetActive(true);
    if (starterCamera != nullptr) starterCamera->SetActive(false);
}

float PlayerSpeed() {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    const Rigidbody* body = player != nullptr ? player->GetComponent<Rigidbody>() : nullptr;
    return body != nullptr ? glm::length(body->velocity()) : 0.0f;
}

bool PlayerInside(MissionTrigger& trigger, MissionManager* manager, Collider& other) {
    if (trigger.isTriggerActive || !MissionTrigger::IsPlayer(other)) return false;
    if (trigger.IsStarter()) {
        trigger.StarterReached();
        return false;
    }
    if (!trigger.IsWaypoint()) return false;
    AllMissionsManager* hub = AllMissionsManager::instance;
    if (hub == nullptr) return false;
    if (trigger.carTypeAllowed != hub->drivingCarType) {
        if (manager != nullptr) manager->ShowVechileNotAllowedCheckPoint();
        return false;
    }
    if (PlayerSpeed() > kStoppedSpeed) return false;
    trigger.WaypointReached();
    return true;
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
