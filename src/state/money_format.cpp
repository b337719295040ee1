/*
 * Turns int32 amounts into display text, MoneyText choosing between plain digits and
 * GroupedNumber's comma groups.
 */
#include "state/money_format.h"

#include <cstdlib>

namespace citydrive {

std::string GroupedNumber(int32_t n) {
    if (n == 0) return "";
    // Widened so that the magnitude of INT32_MIN is representable.
    int64_t magnitude = std::llabs(static_cast<int64_t>(n));
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (n < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // The comma goes in when the digits left, this one included, are a multiple of three: in
        // 1234567 at i = 1 and i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string MoneyText(int32_t amount) {
    return "$ " + (amount <= 50 ? std::to_string(amount) : GroupedNumber(amount));
}

}  // namespace citydrive
