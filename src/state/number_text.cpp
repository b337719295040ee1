/*
 * Converts floats and integers to and from text, using the spellings INF, -INF and NaN for the
 * special floats. Both parsers trim XML white space and accept only text that is a number from end
 * to end, returning nothing otherwise. ParseFloatText has DecimalMagnitude check the grammar
 * before from_chars converts, and uses the exponent it returns only when the value does not fit a
 * float.
 */
#include "state/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace citydrive {

namespace {

bool IsXmlSpace(char c) {
    // These four are all that XML counts as white space; std::isspace would also take vertical tab
    // and form feed.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view TrimXmlSpace(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Checks the decimal grammar that from_chars would otherwise widen (it takes "inf", "nan" and hex forms) and
// returns the decimal exponent of the first non-zero digit, which tells overflow from underflow when the
// value is out of range. Empty when the text is not a decimal number.
std::optional<long> DecimalMagnitude(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    long digitsBeforePoint = 0;
    long leadingZerosAfterPoint = 0;
    bool seenNonZero = false;
    bool anyDigit = false;
    while (i < text.size() && IsDigit(text[i])) {
        anyDigit = true;
        if (text[i] != '0') seenNonZero = true;
        // Counting starts at the first non-zero digit, so leading zeros do not raise the
        // magnitude: "0012" counts 2.
        if (seenNonZero) ++digitsBeforePoint;
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            anyDigit = true;
            if (text[i] != '0') {
                seenNonZero = true;
            } else if (!seenNonZero) {
                ++leadingZerosAfterPoint;
            }
            ++i;
        }
    }
    if (!anyDigit) return std::nullopt;
    long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        // An exponent mark needs digits: "1e" and "1e+" end here, while "1ex" fails the
        // end-of-text check below.
        if (i == text.size()) return std::nullopt;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            // Growth stops once 100000 is reached, so a long run of digits cannot overflow; the
            // loop still consumes them for the end-of-text check.
            if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    if (!seenNonZero) return 0;
    // "123.4e5" gives 5 + 3 - 1 = 7, and "0.0012" gives 0 - 2 - 1 = -3.
    return digitsBeforePoint > 0 ? exponent + digitsBeforePoint - 1 : exponent - leadingZerosAfterPoint - 1;
}

}  // namespace

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same float.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), end);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

std::optional<float> ParseFloatText(std::string_view text) {
    text = TrimXmlSpace(text);
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (text == "INF" || text == "+INF" || text == "Infinity" || text == "+Infinity") return inf;
    if (text == "-INF" || text == "-Infinity") return -inf;
    if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
    std::optional<long> magnitude = DecimalMagnitude(text);
    if (!magnitude) return std::nullopt;
    // A magnitude implies at least one digit, so front() has a character to read.
    bool negative = text.front() == '-';
    // from_chars accepts a leading minus but not a plus.
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow with the same error and leaves `value` unset,
        // so the exponent decides: "1e39" becomes infinity, "1e-50" becomes zero.
        value = *magnitude >= 0 ? inf : 0.0f;
        return negative ? -value : value;
    }
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseIntText(std::string_view text) {
    // The usual spelling, a few digits and nothing else, read directly: nine digits always fit.
    if (!text.empty() && text.size() <= 9) {
        int32_t value = 0;
        size_t i = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) value = value * 10 + (text[i] - '0');
        // Text with a sign or white space, such as "-5" or " 7", falls through to the full parse,
        // which starts again from the first character.
        if (i == text.size()) return value;
    }
    text = TrimXmlSpace(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would read as -5 once the plus is gone.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is refused, not clamped: "2147483648" sets `ec` and yields nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace citydrive
