/*
 * Converts floating-point values to text and back through the C library's printf and strto
 * functions, reporting results in charconv's pointer-and-error form. Writing builds the whole text
 * in a string, then hands it to one bounded copy, so a buffer that is too small is left untouched.
 * Shortest output is found by trial, adding digits until the text reads back as the same value.
 * Reading marks out the longest number by hand and lets the C library convert exactly that
 * stretch.
 */
#pragma once
// The floating-point text conversions behind the browser build's <charconv>; see web/compat/charconv.
// Written against <charconv>'s result types only, so the host build can check them against its own library.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace citydrive::compat {

enum class Notation { Shortest, Fixed, Scientific };

// Any format other than fixed or scientific falls to Shortest, where the two notations compete on
// length.
inline Notation NotationOf(std::chars_format format) {
    if (format == std::chars_format::fixed) return Notation::Fixed;
    if (format == std::chars_format::scientific) return Notation::Scientific;
    return Notation::Shortest;
}

inline std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    // A text that fits exactly is accepted, as no terminating zero is written.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Parses in T's own precision: 0.1f widened to double differs from the double nearest 0.1, so
// reading a float back as double would reject "1e-01" and ask for needless digits.
template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

/// The shortest text of a finite, non-negative value in the notation asked for (both compared for Shortest).
template <class T>
std::string ShortestText(T value, Notation notation) {
    // This many significant digits identify any float or double, so the loop may end at the limit
    // without a read-back.
    constexpr int kMaxDigits = std::is_same_v<T, float> ? 9 : 17;
    char buffer[64];
    int digitsWanted = 1;
    for (; digitsWanted < kMaxDigits; ++digitsWanted) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digitsWanted - 1, static_cast<double>(value));
        if (ReadBack<T>(buffer) == value) break;
    }
    // Needed when the loop ran out: the buffer then still holds the try with one digit fewer.
    std::snprintf(buffer, sizeof buffer, "%.*e", digitsWanted - 1, static_cast<double>(value));
    // buffer is "d.ddde±xx": take the digits and the exponent apart.
    std::string digits;
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    const int exponent = std::atoi(p + 1);
    if (value == 0) {
        digits = "0";
    }

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    const int magnitude = std::abs(exponent);
    scientific += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);
    if (notation == Notation::Scientific) return scientific;

    std::string fixed;
    const int count = static_cast<int>(digits.size());
    if (value == 0) {
        fixed = "0";
    } else if (exponent >= count - 1) {
        // A whole number: of the texts this long, the value's exact one is the nearest.
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        fixed = buffer;
    } else if (exponent >= 0) {
        // Digits 125 with exponent 1 give 12.5.
        fixed = digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
        // Digits 125 with exponent -3 get two zeros in front: 0.00125.
        fixed = "0." + std::string(-exponent - 1, '0') + digits;
    }
    if (notation == Notation::Fixed) return fixed;
    // A tie goes to fixed: 10000 is as long as 1e+04 and is kept, while 100000 loses to 1e+05.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

template <class T>
std::string SpecialText(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return std::signbit(value) ? "-inf" : "inf";
}

template <class T>
std::to_chars_result ShortestChars(char* first, char* last, T value, Notation notation) {
    if (!std::isfinite(value)) return Copy(first, last, SpecialText(value));
    std::string text = ShortestText(std::fabs(value), notation);
    // The sign bit is tested rather than value < 0, so negative zero comes out as -0.
    if (std::signbit(value)) text.insert(0, 1, '-');
    return Copy(first, last, text);
}

template <class T>
std::to_chars_result PrecisionChars(char* first, char* last, T value, std::chars_format format,
                                    int precision) {
    if (!std::isfinite(value)) return Copy(first, last, SpecialText(value));
    if (precision < 0) precision = 6;
    const char* pattern = format == std::chars_format::fixed        ? "%.*f"
                          : format == std::chars_format::scientific ? "%.*e"
                          : format == std::chars_format::hex        ? "%.*a"
                                                                    : "%.*g";
    // This pass only measures; the string gets one extra character for snprintf's terminator,
    // which pop_back removes.
    const int size = std::snprintf(nullptr, 0, pattern, precision, static_cast<double>(value));
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, static_cast<double>(value));
    text.pop_back();
    // The hex form carries no prefix: 0x1.8p+0 becomes 1.8p+0. Searching for it leaves a minus
    // sign in place.
    if (format == std::chars_format::hex && text.size() > 2) text.erase(text.find("0x"), 2);
    return Copy(first, last, text);
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The word must be given in lower case, since setting bit 0x20 lowers only the input's letters.
inline bool StartsWithNoCase(const char* at, const char* last, const char* word) {
    for (; *word; ++word, ++at) {
        if (at == last || (*at | 0x20) != *word) return false;
    }
    return true;
}

/// Reads the longest decimal number (or inf / nan) at `first`; the value is left as it was on failure.
template <class T>
std::from_chars_result ReadFloating(const char* first, const char* last, T& value, std::chars_format format) {
    const char* at = first;
    // A leading plus is not skipped, so +1 finds no digit and fails.
    if (at != last && *at == '-') ++at;
    const char* end = nullptr;
    if (StartsWithNoCase(at, last, "inf")) {
        end = at + 3;
        if (StartsWithNoCase(end, last, "inity")) end += 5;
    } else if (StartsWithNoCase(at, last, "nan")) {
        end = at + 3;
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last &&
                   (IsDigit(*close) || std::isalpha(static_cast<unsigned char>(*close)) || *close == '_'))
                ++close;
            // Without the closing parenthesis only the nan itself is consumed.
            if (close != last && *close == ')') end = close + 1;
        }
    } else {
        bool anyDigit = false;
        for (; at != last && IsDigit(*at); ++at) anyDigit = true;
        if (at != last && *at == '.') {
            ++at;
            for (; at != last && IsDigit(*at); ++at) anyDigit = true;
        }
        if (!anyDigit) return {first, std::errc::invalid_argument};
        end = at;
        const bool exponentAllowed =
            (static_cast<int>(format) & static_cast<int>(std::chars_format::scientific)) != 0;
        if (exponentAllowed && at != last && (*at == 'e' || *at == 'E')) {
            // Looks ahead without moving the end until a digit is seen: 1e+ reads as 1 and stops
            // at the e.
            const char* e = at + 1;
            if (e != last && (*e == '+' || *e == '-')) ++e;
            if (e != last && IsDigit(*e)) {
                while (e != last && IsDigit(*e)) ++e;
                end = e;
            }
        }
    }
    // The copy supplies the terminator strtof and strtod need and keeps them from reading past the
    // scan: of 0x10 only the 0 is converted.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    T read{};
    if constexpr (std::is_same_v<T, float>) {
        read = std::strtof(text.c_str(), &stop);
    } else {
        read = std::strtod(text.c_str(), &stop);
    }
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // The C library says ERANGE for results below the smallest normal too; only a value that is lost
    // altogether (to zero or infinity) is out of range for from_chars.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}

}  // namespace citydrive::compat
