/*
 * Plays a zone's cue when the player enters and uses isTriggerActive to hold it back until the
 * player leaves.
 */
#include "world/sound_trigger.h"

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/type_registry.h"
#include "hub/all_missions_manager.h"
#include "state/audio_manager.h"

namespace citydrive {

namespace {
bool IsCurrentPlayer(Collider& other) {
    GameObject* player = AllMissionsManager::CurrentPlayer();
    // Compares the root object, so a collider on any child of the player, such as a limb or a
    // wheel, counts as the player.
    return player != nullptr && &other.transform().root().gameObject() == player;
}
}  // namespace

void SoundTrigger::OnTriggerEnter(Collider& other) {
    if (isTriggerActive || !IsCurrentPlayer(other)) return;
    // Set before the cue is chosen, so zones with another TriggerFor, or without an AudioManager,
    // still track the player's presence.
    isTriggerActive = true;
    if (TriggerFor != "Taxi") return;
    if (AudioManager::Instance == nullptr) {
        Log::Warningf("SoundTrigger on \"{}\": no AudioManager; the taxi call is not played", name());
        return;
    }
    AudioManager::Instance->PlaySoundTaxiCall();
}

void SoundTrigger::OnTriggerExit(Collider& other) {
    if (IsCurrentPlayer(other)) isTriggerActive = false;
}

CITYDRIVE_COMPONENT(SoundTrigger) {
    type.Field("TriggerFor", &SoundTrigger::TriggerFor)
        .Field("isTriggerActive", &SoundTrigger::isTriggerActive);
}

}  // namespace citydrive
