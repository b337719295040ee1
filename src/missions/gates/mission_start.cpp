/*
 * Offers a gate mission while the player or a vehicle stands in the trigger, and starts it on
 * request. Entering shows the course and the offer panel, leaving hides both, and StartMission
 * stores the mission's number before it switches the scene to the running state. The store is the
 * link to MissionFinish, which reads that number when it wakes.
 */
#include "missions/gates/mission_start.h"

#include "engine/engine.h"
#include "engine/models/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "missions/optional_refs.h"
#include "platform/preference_batch.h"
#include "state/guarded_preferences.h"

namespace citydrive {

namespace {
using optional_refs::SetActive;

bool IsPlayerOrVehicle(const Collider& other) {
    return other.CompareTag("Player") || other.CompareTag("Vehicle");
}
}  // namespace

// A key never stored reads as 0, which is not 3, so a new mission is offered. MissionFinish writes
// its mark under "Mission_" plus the number, so that mark hides this gate only if `missionName` is
// the same text, such as "Mission_4" for number 4.
void MissionStart::Awake() {
    // A mark that cannot be read leaves the gate offered: playing a mission again harms no one.
    if (GuardedPreferences::ReadInt(gameObject().scene().engine().services(), missionName, 0) == kFinished)
        SetActive(thisMissionStart, false);
}

void MissionStart::OnTriggerEnter(Collider& other) {
    if (!IsPlayerOrVehicle(other)) return;
    SetActive(missionToActivate, true);
    SetActive(thisMissionStartGUI, true);
    if (AudioSource* sound = GetComponent<AudioSource>()) sound->Play();
}

void MissionStart::OnTriggerExit(Collider& other) {
    if (!IsPlayerOrVehicle(other)) return;
    SetActive(thisMissionStartGUI, false);
    SetActive(missionToActivate, false);
}

// The write comes before the activations below, so a finish gate first woken by them already reads
// the new number. A refused write leaves the offer as it is, ready for another press.
void MissionStart::StartMission() {
    // The finish gate learns the mission's number from the store: without it the mission does not start.
    if (!GuardedPreferences::Commit(gameObject().scene().engine().services(),
                                    PreferenceBatch().SetInt(kActiveMissionKey, activeMissionNumber),
                                    "The gate mission's number"))
        return;
    SetActive(thisMissionStart, false);
    SetActive(thisMissionStartGUI, false);
    // Entering the trigger showed the course and leaving hides it, so it is switched on here
    // whatever state those contacts left it in.
    SetActive(missionToActivate, true);
    SetActive(waypointController, true);
    SetActive(waypointArrow, true);
    SetActive(missionStarters, false);
    SetActive(checkpointsGUIText, true);
}

void MissionStart::MissionCompleted() {
    GuardedPreferences::Commit(gameObject().scene().engine().services(),
                               PreferenceBatch().SetInt(missionName, kFinished), "The gate's done mark");
}

CITYDRIVE_COMPONENT(MissionStart) {
    type.Field("missionName", &MissionStart::missionName)
        .Field("activeMissionNumber", &MissionStart::activeMissionNumber)
        .Field("missionStarters", &MissionStart::missionStarters)
        .Field("thisMissionStart", &MissionStart::thisMissionStart)
        .Field("missionToActivate", &MissionStart::missionToActivate)
        .Field("thisMissionStartGUI", &MissionStart::thisMissionStartGUI)
        .Field("waypointController", &MissionStart::waypointController)
        .Field("waypointArrow", &MissionStart::waypointArrow)
        .Field("checkpointsGUIText", &MissionStart::checkpointsGUIText)
        .Operation("StartMission", &MissionStart::StartMission)
        .Operation("MissionCompleted", &MissionStart::MissionCompleted);
}

}  // namespace citydrive
