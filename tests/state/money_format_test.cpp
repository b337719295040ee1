/*
 * Compares the grouped number with stored reference texts and the money text with a table around
 * its grouping limit and at both int32 ends.
 */
#include "state/money_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "state/test_vectors.h"

namespace citydrive {
namespace {

TEST(MoneyFormat, GroupedNumberMatchesEveryReferenceVector) {
    for (const auto& v : testing::LoadVectorList("format-vectors.json", "grouped")) {
        EXPECT_EQ(GroupedNumber(v.at("n").get<int32_t>()), v.at("text").get<std::string>()) << v.dump();
    }
}

TEST(MoneyFormat, MoneyTextIsPlainUpToFiftyAndGroupedAbove) {
    struct Case {
        int32_t amount;
        const char* text;
    };
    // 50 and 51 look alike since commas only appear from 1000; the limit shows in the negatives,
    // which fall below it and so print -1234567 without commas.
    const Case cases[] = {
        {0, "$ 0"},
        {1, "$ 1"},
        {50, "$ 50"},
        {51, "$ 51"},
        {999, "$ 999"},
        {1000, "$ 1,000"},
        {1234567, "$ 1,234,567"},
        {-1, "$ -1"},
        {-1234567, "$ -1234567"},
        {std::numeric_limits<int32_t>::max(), "$ 2,147,483,647"},
        {std::numeric_limits<int32_t>::min(), "$ -2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(MoneyText(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace citydrive
