#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace citydrive {

// The number spellings of the stored save record. Writing gives the shortest text that reads back to the same
// float; reading also takes what other XML writers produce for the same values ("3.40282347E+38", "1E-07",
// "+5", surrounding whitespace). Both follow the XML Schema lexical forms, never the C locale.

/// The longest text FloatText gives ("-1.1754942E-38"), so that writers can size their buffers.
inline constexpr size_t kFloatTextMaxSize = 15;

/// Shortest round-trip text of `value`: "350", "0.1", "512.5", "1E-07", "3.4028235E+38", "INF", "-INF",
/// "NaN". At most kFloatTextMaxSize characters.
std::string FloatText(float value);

/// Reads an XML Schema float: optional sign, digits with an optional ".", optional exponent; or "INF",
/// "-INF", "NaN" (also "Infinity"). Values beyond the float range read as infinity, below it as zero. Leading
/// and trailing XML whitespace is ignored. Empty when the text is anything else.
std::optional<float> ParseFloatText(std::string_view text);

/// Reads a 32-bit integer in plain decimal with an optional sign; XML whitespace around it is ignored.
/// Empty when the text is not such a number or does not fit in 32 bits.
std::optional<int32_t> ParseIntText(std::string_view text);

}  // namespace citydrive
