#pragma once
#include <string_view>

namespace citydrive {

class GameObject;
struct SoundPatch;

/// How one kind of vehicle sounds: its engine's patch, the engine's range from idle to the top of a gear,
/// its gearbox and the pitch of its horn. Kinds are rows of a table, looked up by the vehicle's type key
/// or driving preset.
struct EngineProfile {
    const char* kind;   ///< "car", "sports", "bike", "van", "bus"
    const char* patch;  ///< the engine's sound
    float idleHz;       ///< engine note at idle, Hz
    float topHz;        ///< engine note at the top of a gear, Hz
    int gears;          ///< forward gears; the note falls back at each change up
    float hornPitch;    ///< the horn's pitch factor (a bike's is high, a bus's low)

    /// The engine note for revs from 0 (idle) to 1 (the top of a gear), Hz.
    float Hz(float revs) const { return idleHz + (topHz - idleHz) * revs; }
    const SoundPatch& EnginePatch() const;

    /// The profile of a kind; the car's for an unknown one.
    static const EngineProfile& Named(std::string_view kind);
    /// The profile of a vehicle: a bike by its bike driving, a bus or van by its type key, else by its
    /// driving preset ("sports"), else a car.
    static const EngineProfile& Of(const GameObject& vehicle);
};

}  // namespace citydrive
