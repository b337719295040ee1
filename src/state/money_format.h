#pragma once
#include <cstdint>
#include <string>

namespace citydrive {

/// `n` in the "###,###,###,###" number format: groups of three digits separated by ",", "-" before a
/// negative amount, and nothing at all for 0 ("" for 0, "1,234,567", "-1,000").
std::string GroupedNumber(int32_t n);

/// The money display text: "$ " and the amount, plain up to 50 (zero and negatives included), grouped above
/// ("$ 0", "$ 50", "$ 51", "$ 1,234,567", "$ -75").
std::string MoneyText(int32_t amount);

}  // namespace citydrive
