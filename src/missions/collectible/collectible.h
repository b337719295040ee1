#pragma once
// A money pickup in the city, typically a coin. Something allowed to collect it touches its trigger volume:
// the pickup plays its effect and one of its sounds, hides its look, pays `moneyAmount` and raises
// OnCollected. Once the effect and the sound are over it leaves the world (deactivated, or destroyed with
// `DestroyOnCollected`). A listener in the scene may restore it; a restored pickup can be collected and pay
// again. The game's code never calls a pickup: its three events are bound in the scene.
//
//   Ready      an allowed contact or Collect()  → Collected (look hidden, effect and sound playing)
//   Collected  effect and sound over            → Removed (inactive), or Destroyed with DestroyOnCollected
//   Collected, Removed   Restore()              → Ready (a removed pickup must be activated by the caller
//   too) Destroyed  Restore() only writes an error line
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace citydrive {

class AudioSource;
class ParticleSystem;

class Collectible : public Component {
  public:
    /// An event bound in the scene; raised with the pickup's own object.
    using CallbackFunction = EventT<GameObject*>;

    // Scene data.
    int32_t moneyAmount = 0;                 ///< money paid when collected, default 0
    GameObject* MeshObject = nullptr;        ///< the visible pickup; hidden when collected
    GameObject* ShadowObject = nullptr;      ///< the pickup's shadow, optional; hidden when collected
    bool PlaySounds = true;                  ///< play one pickup sound when collected, default true
    bool PlayParticles = true;               ///< play the pickup effect when collected, default true
    ParticleSystem* PickupEffect = nullptr;  ///< effect played when collected, optional
    std::vector<AudioSource*> PickupSounds;  ///< candidate sounds, each on an object of its own; default none
    std::vector<std::string> CollideWithTags;  ///< tags that may collect; empty: any collider
    bool IgnoreCollisions = false;             ///< contacts do nothing (Collect() still works), default false
    bool DestroyOnCollected = false;  ///< destroyed instead of deactivated when it leaves, default false
    CallbackFunction OnCollected;     ///< raised after a collection
    CallbackFunction OnRestored;      ///< raised after a restore
    CallbackFunction OnDestroyed;     ///< raised when the pickup's object is destroyed

    // Run-time state.
    bool bWasDestroyed = false;     ///< the pickup's object has been destroyed
    bool bCollected = false;        ///< collected and not restored since
    bool bShadowWasActive = false;  ///< `ShadowObject` was active at wake-up

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void Update() override;
    void OnDestroy() override;

    /// Plays the effect and a sound, hides the look, pays and raises OnCollected; nothing when collected
    /// already.
    void Collect();
    /// Takes the pickup out of the world: destroyed with `DestroyOnCollected`, otherwise deactivated with
    /// its effect and sounds.
    void Dispose();
    /// Shows the look again so the pickup can be collected anew (a disposed pickup must also be activated
    /// by the caller); refused with an error line once the object was destroyed.
    void Restore();

  private:
    /// The effect is over (or there is none) and no pickup sound plays.
    bool Finished() const;
    void PlayOneSound();
    void Pay();
};

}  // namespace citydrive
