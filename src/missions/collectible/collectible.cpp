/*
 * Turns a touch into a single payment with effect and sound, then removes the object once both
 * have ended. OnTriggerEnter filters the contact and Collect hides the meshes, pays and sets
 * bCollected. Update then polls Finished and calls Dispose, which destroys or deactivates the
 * object. Restore clears the same flag so that the pickup can be taken again.
 */
#include "missions/collectible/collectible.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/models/audio_source.h"
#include "engine/models/particle_system.h"
#include "engine/objects.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/type_registry.h"
#include "missions/collectible/big_money_pickup.h"
#include "missions/collectible/particle_size_adjuster.h"
#include "missions/mission_links.h"
#include "missions/optional_refs.h"
#include "platform/application.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

using optional_refs::SetActive;

constexpr int32_t kTargetFrameRate = 60;

}  // namespace

void Collectible::Awake() {
    if (PickupEffect != nullptr) PickupEffect->gameObject().SetActive(false);
    // Remembered so that Restore does not switch on a shadow that was off from the beginning.
    if (ShadowObject != nullptr) bShadowWasActive = ShadowObject->activeSelf();
    bWasDestroyed = false;
    bCollected = false;
}

// Sound objects stay off until one is picked, and this repeats whenever the pickup is enabled
// again.
void Collectible::OnEnable() {
    for (AudioSource* sound : PickupSounds)
        if (sound != nullptr) sound->gameObject().SetActive(false);
}

void Collectible::Start() {
    // This sets the frame rate target of the whole application, not just of this pickup.
    gameObject().scene().engine().services().application().targetFrameRate = kTargetFrameRate;
}

void Collectible::OnTriggerEnter(Collider& other) {
    if (IgnoreCollisions) return;
    // An empty tag list means that any collider collects.
    if (CollideWithTags.empty()) {
        Collect();
        return;
    }
    // Every listed tag the collider's object bears collects; after the first nothing changes any more.
    for (const std::string& tag : CollideWithTags)
        if (other.gameObject().CompareTag(tag)) Collect();
}

void Collectible::Update() {
    // The object has to outlive Collect, since the effect and sound would be cut off with it.
    if (bCollected && Finished()) Dispose();
}

void Collectible::OnDestroy() {
    bWasDestroyed = true;
    OnDestroyed.Invoke(&gameObject());
}

// With no effect and no sounds this is true at once, so the pickup goes at the next Update after
// collection.
bool Collectible::Finished() const {
    if (PickupEffect != nullptr && PickupEffect->IsAlive()) return false;
    for (const AudioSource* sound : PickupSounds)
        if (sound != nullptr && sound->isPlaying()) return false;
    return true;
}

void Collectible::Collect() {
    // Guards against paying twice when several colliders or tags match before the object is
    // disposed of.
    if (bCollected) return;
    if (PlayParticles && PickupEffect != nullptr) {
        // Awake switched the effect's object off, so it must be active before it is adjusted and
        // played.
        PickupEffect->gameObject().SetActive(true);
        if (auto* adjuster = PickupEffect->GetComponent<ParticleSizeAdjuster>()) adjuster->Adjust();
        PickupEffect->Play();
    }
    if (PlaySounds && !PickupSounds.empty()) PlayOneSound();
    SetActive(MeshObject, false);
    SetActive(ShadowObject, false);
    Pay();
    // Set before the event, so a listener that calls Collect again does nothing and one that calls
    // Restore is not overruled afterwards.
    bCollected = true;
    OnCollected.Invoke(&gameObject());
}

void Collectible::PlayOneSound() {
    const auto count = static_cast<int32_t>(PickupSounds.size());
    // A single sound needs no draw; with three sounds the index is 0, 1 or 2.
    const int32_t index = count >= 2 ? Random::Range(0, count) : 0;
    AudioSource* sound = PickupSounds[static_cast<size_t>(index)];
    if (sound == nullptr) {
        Log::Warningf("Collectible on \"{}\": PickupSounds[{}] is empty; no sound plays", name(), index);
        return;
    }
    sound->gameObject().SetActive(true);
    sound->Play();
}

void Collectible::Pay() {
    SaveManager* saves = MissionSaves(*this);
    // Without a save manager nothing is paid, yet the pickup still counts as collected.
    if (saves == nullptr) return;
    if (auto* big = GetComponent<BigMoneyPickup>()) {
        big->Pay(*saves, moneyAmount);
    } else {
        saves->GetMoney(moneyAmount);
    }
}

void Collectible::Dispose() {
    if (DestroyOnCollected) {
        // Returning here leaves the rest to OnDestroy, which raises OnDestroyed.
        Destroy(&gameObject());
        return;
    }
    if (PickupEffect != nullptr) PickupEffect->gameObject().SetActive(false);
    gameObject().SetActive(false);
    for (AudioSource* sound : PickupSounds)
        if (sound != nullptr) sound->gameObject().SetActive(false);
}

void Collectible::Restore() {
    // A destroyed object cannot come back, so restoring works only before destruction or with
    // DestroyOnCollected off.
    if (bWasDestroyed) {
        Log::Errorf("Collectible on \"{}\" cannot be restored: its object was already destroyed", name());
        return;
    }
    bCollected = false;
    SetActive(MeshObject, true);
    if (bShadowWasActive) SetActive(ShadowObject, true);
    OnRestored.Invoke(&gameObject());
}

CITYDRIVE_COMPONENT(Collectible) {
    using C = Collectible;
    type.Field("moneyAmount", &C::moneyAmount)
        .Field("MeshObject", &C::MeshObject)
        .Field("ShadowObject", &C::ShadowObject)
        .Field("PlaySounds", &C::PlaySounds)
        .Field("PlayParticles", &C::PlayParticles)
        .Field("PickupEffect", &C::PickupEffect)
        .Field("PickupSounds", &C::PickupSounds)
        .Field("CollideWithTags", &C::CollideWithTags)
        .Field("IgnoreCollisions", &C::IgnoreCollisions)
        .Field("DestroyOnCollected", &C::DestroyOnCollected)
        .Field("OnCollected", &C::OnCollected)
        .Field("OnRestored", &C::OnRestored)
        .Field("OnDestroyed", &C::OnDestroyed)
        .Field("bWasDestroyed", &C::bWasDestroyed)
        .Field("bCollected", &C::bCollected)
        .Field("bShadowWasActive", &C::bShadowWasActive)
        .Operation("Collect", &C::Collect)
        .Operation("Dispose", &C::Dispose)
        .Operation("Restore", &C::Restore);
}

}  // namespace citydrive
