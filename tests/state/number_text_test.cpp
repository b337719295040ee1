/*
 * Tests the conversion between numbers and their text: FloatText writes a float in its shortest
 * exact form, and ParseFloatText and ParseIntText read text back or return an empty optional.
 * Reference texts from format-vectors.json are checked in both directions; the tables then fix
 * spellings, accepted syntax and range limits. A sweep over float bit patterns checks the length
 * limit that buffers depend on.
 */
#include "state/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "state/test_vectors.h"

namespace citydrive {
namespace {

using testing::BitsOf;
using testing::FloatFromBits;

// The runtime's default float texts are all shortest round-trip forms, so ours must be the same text.
TEST(NumberText, FloatDefaultVectorsAreOurTextAndReadBackExactly) {
    for (const auto& v : testing::LoadVectorList("format-vectors.json", "floatDefault")) {
        float value = FloatFromBits(v.at("bits"));
        std::string reference = v.at("text").get<std::string>();
        EXPECT_EQ(FloatText(value), reference);
        std::optional<float> read = ParseFloatText(reference);
        ASSERT_TRUE(read) << reference;
        EXPECT_EQ(BitsOf(*read), BitsOf(value)) << reference;
    }
}

TEST(NumberText, FloatTextIsShortestWithXmlSpellings) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        const char* text;
    };
    // The exponent form is used where it is shorter: 1E+07 takes 5 characters against 8 for
    // 10000000, while 16777216 would only grow. Exponents have at least two digits, and negative
    // zero keeps its sign.
    const Case cases[] = {
        {350.0f, "350"},
        {0.1f, "0.1"},
        {512.5f, "512.5"},
        {-0.5f, "-0.5"},
        {1e-7f, "1E-07"},
        {1e7f, "1E+07"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {-0.0f, "-0"},
        {inf, "INF"},
        {-inf, "-INF"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text);
}

TEST(NumberText, ParseFloatTextAcceptsXmlFormsAndRejectsTheRest) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // A value out of range is not an error: 1E+39 becomes infinity and 1E-50 becomes 0. Syntax is
    // stricter: one sign at most, a digit on at least one side of the point, digits after an e,
    // and no lowercase inf or nan. White space is allowed around the number but not inside it.
    const Case cases[] = {
        {"350", 350.0f},
        {" \n\t350\r\n", 350.0f},
        {"+2.5", 2.5f},
        {"-2.5", -2.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1E+15", 1e15f},
        {"1e-07", 1e-7f},
        {"3.40282347E+38", std::numeric_limits<float>::max()},
        {"1.401298E-45", std::numeric_limits<float>::denorm_min()},
        {"INF", inf},
        {"-INF", -inf},
        {"Infinity", inf},
        {"1E+39", inf},
        {"-1E+400", -inf},
        {"1E-50", 0.0f},
        {"0.00000000000000000000000000000000000000000000000000001", 0.0f},
        {"1000000000000000000000000000000000000000000000000000000", inf},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1.5x", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1 2", std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> parsed = ParseFloatText(c.text);
        ASSERT_EQ(parsed.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(BitsOf(*parsed), BitsOf(*c.value)) << '"' << c.text << '"';
        }
    }
    // Only being NaN is required here, not a particular bit pattern.
    ASSERT_TRUE(ParseFloatText("NaN"));
    EXPECT_TRUE(std::isnan(*ParseFloatText("NaN")));
}

// Writers size their buffers by kFloatTextMaxSize: a longer text would be written past the end.
TEST(NumberText, NoFloatTextIsLongerThanItsStatedMaximum) {
    size_t longest = 0;
    // The counter is 64 bits wide because a 32-bit one would wrap past 0xFFFFFFFF and never end
    // the loop. The odd step varies the low mantissa bits as well, over about a million samples.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4093) {
        longest = std::max(longest, FloatText(std::bit_cast<float>(static_cast<uint32_t>(bits))).size());
    }
    // These are negative because the sign takes up a character too.
    for (float value : {-1.1754942e-38f, -1.17549435e-38f, -3.4028235e38f, -1.4e-45f, -1.0000001e-10f}) {
        longest = std::max(longest, FloatText(value).size());
    }
    // Equality also catches a constant that is larger than needed.
    EXPECT_EQ(longest, kFloatTextMaxSize);
}

TEST(NumberText, ParseIntTextTakesExactly32Bits) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Length alone does not decide: the 20-character 00000000000000000012 is 12, while 9999999999
    // with ten digits is refused. Nine digits always fit and ten may not: 2147483647 is taken and
    // 2147483648 is not, though -2147483648 is.
    const Case cases[] = {
        {"0", 0},
        {"-7", -7},
        {"+7", 7},
        {"  42\n", 42},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"999999999", 999999999},
        {"1000000000", 1000000000},
        {"000000012", 12},
        {"00000000000000000012", 12},
        {"9999999999", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"12abc", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseIntText(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace citydrive
