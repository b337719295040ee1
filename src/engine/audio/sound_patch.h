#pragma once
// A designed sound: the recipe a synth voice plays. Every sound of the game is one of these, made from two
// oscillators and noise through one filter, shaped by an amplitude envelope, a pitch sweep, an optional
// sequence of notes and two low-frequency wobbles (pitch and loudness). The table is data: a new sound is a
// new row, not new code.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace citydrive {

/// Oscillator shapes. Saw, square and pulse are band-limited at their edges so high notes do not alias.
enum class Wave : uint8_t { Sine, Triangle, Saw, Square, Pulse };

/// The filter every voice's oscillators and noise go through.
enum class FilterKind : uint8_t { LowPass, BandPass, HighPass };

/// Which group a sound belongs to: world sounds fall silent while the game's time stands still (pause
/// screen, finished screens); interface and cue sounds play on.
enum class SoundBus : uint8_t { World, Interface };

struct SoundPatch {
    const char* name;  ///< table name, as clips name it in scene files ("coin", "engineCar", ...)
    SoundBus bus = SoundBus::Interface;

    Wave wave = Wave::Sine;   ///< first oscillator
    float hz = 440.0f;        ///< its frequency at pitch 1, Hz
    float pulseWidth = 0.5f;  ///< duty of a pulse wave, 0..1, default 0.5
    Wave wave2 = Wave::Sine;  ///< second oscillator
    float ratio2 = 1.0f;      ///< its frequency over the first's, default 1
    float level2 = 0.0f;      ///< its level against the first's 1, default 0 (off)
    float noise = 0.0f;       ///< white noise level against the first oscillator's 1, default 0
    float level1 = 1.0f;      ///< first oscillator's level, default 1 (0 leaves noise alone)

    FilterKind filter = FilterKind::LowPass;
    float cutoffHz = 8000.0f;  ///< filter frequency at brightness 1, Hz
    float resonance = 0.7f;    ///< filter Q, default 0.7 (no peak)

    float attack = 0.005f;  ///< seconds from silence to full, at least a few milliseconds so nothing pops
    float decay = 0.1f;     ///< seconds of the fall towards `sustain` (time constant of an exponential)
    float sustain = 1.0f;   ///< level held after the decay, 0..1
    float hold = 0.0f;      ///< seconds until the release starts by itself; 0: held until stopped (loops)
    float release = 0.05f;  ///< seconds from the level at release to silence (a straight ramp)

    float sweepFrom = 1.0f;     ///< pitch factor at the start, gliding to 1, default 1 (no sweep)
    float sweepSeconds = 0.1f;  ///< time constant of that glide, seconds

    std::array<float, 4> notes{};  ///< pitch factors played one after another; 0 ends the list
    float noteSeconds = 0.1f;      ///< length of each note, seconds

    float vibratoHz = 0.0f;       ///< pitch wobble rate, Hz; 0: none
    float vibratoOctaves = 0.0f;  ///< its depth (half the swing), octaves
    bool vibratoSquare = false;   ///< the wobble jumps between two pitches instead of gliding (a trill)
    float tremoloHz = 0.0f;       ///< loudness wobble rate, Hz; 0: none
    float tremoloDepth = 0.0f;    ///< its depth, 0..1
    float tremoloPerHz = 0.0f;    ///< tremolo rate as a multiple of the voice's frequency (engine firing)

    float gain = 0.5f;  ///< overall level of the sound

    /// The patch of that name, or null.
    static const SoundPatch* Find(std::string_view name);
    /// Every patch, in table order.
    static const SoundPatch* begin();
    static const SoundPatch* end();
};

}  // namespace citydrive
