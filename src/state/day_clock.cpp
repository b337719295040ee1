/*
 * Turns game seconds into an hour of the day, converts hours to and from clock text, and keeps an
 * optional fixed hour in the preference store. No state is held here: the caller passes the fixed
 * hour and the game time to Hour.
 */
#include "state/day_clock.h"

#include <cmath>
#include <regex>

#include <fmt/format.h>

#include "engine/engine.h"
#include "platform/preference_store.h"

namespace citydrive {

namespace {

// fmod keeps the sign of its first argument, so -25 gives -1 and then 23.
float WrapHour(float hour) {
    const float wrapped = std::fmod(hour, 24.0f);
    return wrapped < 0.0f ? wrapped + 24.0f : wrapped;
}

}  // namespace

float DayClock::PassingHour(float gameSeconds) {
    if (!std::isfinite(gameSeconds)) return kStartHour;
    // In double: after days of play a float's seconds would step the sun in jumps.
    const double hours = static_cast<double>(gameSeconds) * 24.0 / static_cast<double>(kSecondsPerDay);
    // 1080 seconds are 18 hours, and 8 + 18 = 26 wraps to 2. Narrowing to float can round a value
    // just under 24 up to 24, which WrapHour turns into 0.
    return WrapHour(static_cast<float>(std::fmod(kStartHour + hours, 24.0)));
}

float DayClock::Hour(const std::optional<float>& fixedHour, float gameSeconds) {
    return fixedHour ? *fixedHour : PassingHour(gameSeconds);
}

std::optional<float> DayClock::FixedHour(const PreferenceStore& store, std::string* problem) {
    try {
        if (!store.HasKey(kFixedHourKey)) return std::nullopt;
        const float hour = store.GetFloat(kFixedHourKey, -1.0f);
        // 24 itself is refused here, while SetFixedHour wraps it to 0 before storing.
        if (std::isfinite(hour) && hour >= 0.0f && hour < 24.0f) return hour;
        if (problem)
            *problem =
                fmt::format("the stored time of day (\"{}\" = {}) is no hour of the day; the day passes",
                            kFixedHourKey, hour);
    } catch (const PreferenceStoreError& e) {
        if (problem)
            *problem = fmt::format("the time of day (\"{}\") could not be read; the day passes: {}",
                                   kFixedHourKey, e.what());
    }
    return std::nullopt;
}

void DayClock::SetFixedHour(Engine& engine, const std::optional<float>& hour) {
    try {
        PreferenceStore& store = engine.services().preferences();
        // A NaN or infinite hour takes the same path as none: the key is deleted.
        if (hour && std::isfinite(*hour))
            store.SetFloat(kFixedHourKey, WrapHour(*hour));
        else
            store.DeleteKey(kFixedHourKey);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The time of day could not be kept for the next run: {}", e.what());
    }
}

bool DayClock::ParseClock(const std::string& text, float& hour, std::string& error) {
    // The whole text must match, and a one-digit hour such as "7:05" passes. At most two digits
    // reach stoi, so it cannot overflow.
    static const std::regex kClock("([0-9]{1,2}):([0-9]{2})");
    std::smatch m;
    if (!std::regex_match(text, m, kClock)) {
        error = "a time of day is HH:MM, from 00:00 to 23:59 (got \"" + text + "\")";
        return false;
    }
    const int h = std::stoi(m[1].str()), minutes = std::stoi(m[2].str());
    if (h > 23 || minutes > 59) {
        error = "a time of day is HH:MM, from 00:00 to 23:59 (got \"" + text + "\")";
        return false;
    }
    // "07:30" gives 7.5; `hour` is written only on success.
    hour = static_cast<float>(h) + static_cast<float>(minutes) / 60.0f;
    return true;
}

std::string DayClock::ClockText(float hour) {
    // Rounding can reach 1440 minutes, as 23.995 does, and the remainder turns that into 00:00.
    const int minutes =
        static_cast<int>(std::lround(WrapHour(std::isfinite(hour) ? hour : 0.0f) * 60.0f)) % (24 * 60);
    return fmt::format("{:02}:{:02}", minutes / 60, minutes % 60);
}

}  // namespace citydrive
