#pragma once
#include "engine/engine.h"

namespace citydrive {

/// The player's sound volumes: kept in the preference store, so they last across runs, and handed to the
/// engine's audio model, which the sound back end follows. A settings screen reads and sets them here (or
/// through AudioManager's SetMasterVolume and SetEffectsVolume from a slider).
class SoundSettings {
  public:
    /// Preference keys of the two volumes (floats, 0..1).
    static constexpr const char* kMasterVolumeKey = "MasterVolume";
    static constexpr const char* kEffectsVolumeKey = "EffectsVolume";

    /// Reads both volumes from the engine's store into its audio model; a missing or unreadable value (not a
    /// number, out of 0..1) counts as full volume.
    static void Load(Engine& engine);
    /// Clamps `volume` to 0..1, applies it at once and stores it.
    static void SetMasterVolume(Engine& engine, float volume);
    static void SetEffectsVolume(Engine& engine, float volume);
    static float MasterVolume(Engine& engine) { return engine.audio().masterVolume; }
    static float EffectsVolume(Engine& engine) { return engine.audio().effectsVolume; }
};

}  // namespace citydrive
