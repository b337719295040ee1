#include "state/time_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

// These texts must match the ones the game has always shown, digit for digit, so the arithmetic copies the
// original float steps: hundredths = fmod(time * 1000, 1000) / 10 in single precision, and the "00" number
// format, which first reduces a float to 7 significant digits and then rounds half away from zero. Both the
// float steps and the rounding rule are visible in the results (0.005 s shows "01", 2.675 s shows "68").

namespace citydrive {

namespace {

// At least two digits, with the sign before them: the "00" format applied to a whole number.
std::string TwoDigits(int64_t n) {
    std::string digits = std::to_string(std::llabs(n));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

// The "00" format applied to a float: reduced to seven significant digits first, then rounded half away from
// zero on those digits. A negative value that rounds to zero shows no sign.
std::string FloatTwoDigits(float value) {
    if (!std::isfinite(value)) return "00";
    std::array<char, 32> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                std::chars_format::scientific, 6);
    std::string_view text(buffer.data(), static_cast<size_t>(result.ptr - buffer.data()));  // "d.dddddde+xx"
    size_t e = text.find('e');
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int wholeDigits = exponent + 1;  // digits before the decimal point
    if (wholeDigits < 0) return "00";      // below 0.1
    int64_t whole = 0;
    for (int i = 0; i < wholeDigits; ++i) {
        whole = whole * 10 + (i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0);
    }
    if (wholeDigits < static_cast<int>(digits.size()) && digits[wholeDigits] >= '5') ++whole;
    return TwoDigits(value < 0 ? -whole : whole);
}

// `time` truncated toward zero, held at the int32 limits (NaN gives 0) where a plain cast would be undefined.
int32_t WholeSeconds(float time) {
    if (std::isnan(time)) return 0;
    if (time >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (time <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(time);
}

}  // namespace

std::string FormatMissionTime(float time) {
    float hundredths = std::fmod(time * 1000.0f, 1000.0f) / 10.0f;
    std::string hundredthsText = FloatTwoDigits(hundredths);
    if (hundredthsText == "100") hundredthsText = "00";
    int32_t whole = WholeSeconds(time);
    return TwoDigits(whole / 60) + ":" + TwoDigits(whole % 60) + ":" + hundredthsText;
}

std::string FormatMissionTimeShort(float time) {
    return TwoDigits(WholeSeconds(time) % 60);
}

}  // namespace citydrive
