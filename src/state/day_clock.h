#pragma once
#include <optional>
#include <string>

namespace citydrive {

class Engine;
class PreferenceStore;

/// The hour of the city's day. The day passes with game time (scaled time, so a paused game stands still and
/// a run with the same seed sees the same sky), a whole day in 24 minutes, from eight in the morning; the
/// player may fix the hour instead, kept in the preference store under a key of its own (not the save
/// record, which is the missions' and shop's).
class DayClock {
  public:
    /// Preference key of the fixed hour (float, 0 <= hour < 24); absent while the day passes.
    static constexpr const char* kFixedHourKey = "TimeOfDay";
    static constexpr float kStartHour = 8.0f;         ///< the hour a game starts at
    static constexpr float kSecondsPerDay = 1440.0f;  ///< game seconds in a whole day (24 minutes)

    /// The hour after `gameSeconds` of game time when the day passes: 0 <= hour < 24.
    static float PassingHour(float gameSeconds);
    /// The hour now: the fixed one when the player chose one, else the passing one.
    static float Hour(const std::optional<float>& fixedHour, float gameSeconds);

    /// The fixed hour in the store, or none. When the store cannot be read or holds no hour the day passes,
    /// and `problem` (when given) says why; it is left alone otherwise.
    static std::optional<float> FixedHour(const PreferenceStore& store, std::string* problem = nullptr);
    /// Fixes the hour (wrapped into 0..24), or lets the day pass again with none.
    static void SetFixedHour(Engine& engine, const std::optional<float>& hour);

    /// Reads "HH:MM" (00:00 to 23:59) into an hour; false with the reason in `error` otherwise.
    static bool ParseClock(const std::string& text, float& hour, std::string& error);
    /// "HH:MM" of an hour.
    static std::string ClockText(float hour);
};

}  // namespace citydrive
