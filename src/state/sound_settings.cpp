/*
 * Carries the two volumes between the preference store and the engine's audio model. Load copies
 * from the store to the model; the setters change the model first and then store the value it now
 * holds. A PreferenceStoreError raised while storing becomes a warning, so the new volume still
 * applies to the current run.
 */
#include "state/sound_settings.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "platform/preference_store.h"

namespace citydrive {

namespace {

float Sanitised(float volume, float fallback) {
    // NaN and infinities are caught before the clamp and give the fallback, which the setters pass
    // as the current volume; 1.5 simply becomes 1.
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : fallback;
}

float Read(PreferenceStore& store, const char* key) {
    if (!store.HasKey(key)) return 1.0f;
    // The default of -1 lies outside the valid range, so getting it back leads to the warning
    // below rather than passing as a real volume.
    const float stored = store.GetFloat(key, -1.0f);
    if (!std::isfinite(stored) || stored < 0.0f || stored > 1.0f) {
        Log::Warningf("Preference \"{}\" is not a volume from 0 to 1; full volume is used", key);
        return 1.0f;
    }
    return stored;
}

void Store(Engine& engine, const char* key, float volume) {
    try {
        engine.services().preferences().SetFloat(key, volume);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The volume could not be kept for the next run: {}", e.what());
    }
}

}  // namespace

void SoundSettings::Load(Engine& engine) {
    try {
        PreferenceStore& store = engine.services().preferences();
        engine.audio().masterVolume = Read(store, kMasterVolumeKey);
        engine.audio().effectsVolume = Read(store, kEffectsVolumeKey);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The volumes could not be read; full volume is used: {}", e.what());
    }
}

void SoundSettings::SetMasterVolume(Engine& engine, float volume) {
    engine.audio().masterVolume = Sanitised(volume, engine.audio().masterVolume);
    Store(engine, kMasterVolumeKey, engine.audio().masterVolume);
}

void SoundSettings::SetEffectsVolume(Engine& engine, float volume) {
    engine.audio().effectsVolume = Sanitised(volume, engine.audio().effectsVolume);
    Store(engine, kEffectsVolumeKey, engine.audio().effectsVolume);
}

}  // namespace citydrive
