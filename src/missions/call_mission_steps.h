#pragma once
// What the two kinds offered as calls (police and taxi) share, written once and used by both managers and
// their triggers. A call comes while the player drives the kind's vehicle outside a mission: after a random
// wait (unless the player turned the last call down) or at once through the hub's request button; leaving
// the vehicle withdraws an open offer. Their goals count only when the player's vehicle stands still
// inside, and each goal plays a short scene behind a scene camera.
//
// The managers keep the calls' state in their own fields (the names scenes and tools know them by); the
// steps here are templates over the manager type and read those fields.
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "hub/all_missions_manager.h"
#include "missions/mission_manager.h"

namespace citydrive {

class Collider;
class MissionTrigger;

namespace CallMissionSteps {

/// True when any screen of `manager`, or of another kind the hub knows, is active in the scene.
bool AnyScreenOpen(const MissionManager& manager);
/// Writes `reward` and twice it on the finished screen's two reward buttons.
void FillRewardButtons(MissionManager& manager, int32_t reward);
/// Puts the scene camera at `point` and switches from the game camera to it.
void CutToSceneCamera(GameObject* mainCamera, GameObject* starterCamera, const Transform* point);
/// Switches back from the scene camera to the game camera.
void CutToMainCamera(GameObject* mainCamera, GameObject* starterCamera);
/// The end of a scene at a goal, whether it ran its course or the level was quit: the game camera comes
/// back and the player may move, get in and out, start and retry again.
void ReturnFromScene(GameObject* mainCamera, GameObject* starterCamera);

/// A physics step with the player inside a police or taxi trigger: a starter offers its level; a waypoint
/// counts when the player drives the allowed vehicle and stands still (returns true; the caller adds what
/// its kind does), and with another vehicle the continue message shows for as long as the player stays.
bool PlayerInside(MissionTrigger& trigger, Collider& other);
/// The player left a police or taxi trigger, whatever was handled: a waypoint takes the continue message
/// away; a starter closes its offer.
void PlayerLeft(MissionTrigger& trigger, MissionManager* manager, Collider& other);

/// A random wait before the next call, between the manager's bounds.
template <class M>
float DrawWait(const M& m) {
    return Random::Range(m.minOrderWaitInSeconds, m.maxOrderWaitInSeconds);
}

/// The call steps of the per-frame step: who may get a call, the wait, and the withdrawal of an offer the
/// player drove away from (left the kind's vehicle).
template <class M>
void StepCalls(M& m) {
    AllMissionsManager* hub = MissionHub();
    if (hub == nullptr) return;
    const std::string key = m.kind().typeKey;
    const bool eligible =
        !hub->inMission && hub->drivingCarType == key && !m.isShowingMissionUi && !m.isAnyScreenOpen();
    if (m.inTaxiMissionButton != nullptr) m.inTaxiMissionButton->SetActive(eligible);
    if (eligible) {
        if (!m.taxiWaitingOrder) {
            m.orderWaitingTime = DrawWait(m);
            m.taxiWaitingOrder = true;
        } else {
            // A turned-down call leaves the wait running below zero: no call comes until one is asked for.
            // A call due while play stands still (the pause, a dialog, an advert) waits until it runs again,
            // so it never opens under what stopped it.
            m.orderWaitingTime -= Time::deltaTime();
            if (m.orderWaitingTime <= 0.0f && !m.isCanceledByPlayer && Time::timeScale() > 0.0f) {
                m.taxiWaitingOrder = false;
                m.RequestRandomMission();
            }
        }
    }
    const GameObject* offer = ValueAt(m.missionScreens, MissionScreen::Offer);
    if (!hub->inMission && offer != nullptr && offer->activeInHierarchy() && m.isShowingMissionUi &&
        hub->drivingCarType != key) {
        m.isShowingMissionUi = false;
        if (m.rejectMissionButton != nullptr) m.rejectMissionButton->SetActive(false);
        m.CloseMissionScreens();
    }
}

/// A call: a random level (finished ones included) is offered in the vehicle the player drives now.
template <class M>
void RequestCall(M& m) {
    AllMissionsManager* hub = MissionHub();
    const auto levels = static_cast<int32_t>(m.missionsList.size());
    if (levels == 0) {
        Log::Warningf("{} on \"{}\": no levels to offer; set missionsList", m.typeName(), m.name());
        return;
    }
    m.isShowingMissionUi = true;
    m.isCanceledByPlayer = false;
    m.selectMissionIndex = Random::Range(0, levels);
    if (hub != nullptr) hub->RegisterMissionStartVehicle(AllMissionsManager::CurrentPlayer());
    m.PromoteMissionStart(m.selectMissionIndex);
}

/// The call was turned down (or the player left a starter): the offer closes shortly and calls stop
/// coming by themselves.
template <class M>
void CancelCall(M& m) {
    Log::Info("Canceling promoting");
    m.isCanceledByPlayer = true;
    if (m.rejectMissionButton != nullptr) m.rejectMissionButton->SetActive(false);
    m.isShowingMissionUi = false;
    m.isCanceling = true;
    m.cancelDelay = m.kind().closeDelay;
}

/// Offer closing of the call kinds: unlike the other kinds it does not wait for the level timer to stop.
template <class M>
void StepCallOfferClosing(M& m) {
    if (!m.isCanceling) return;
    m.cancelDelay -= Time::deltaTime();
    if (m.cancelDelay > 0.0f) return;
    if (m.rejectMissionButton != nullptr) m.rejectMissionButton->SetActive(false);
    m.isCanceling = false;
    m.CloseMissionScreens();
}

}  // namespace CallMissionSteps

}  // namespace citydrive
