/*
 * Checks the mission time texts against reference vectors and against hand-picked edge cases. The
 * long form is minutes, seconds and hundredths, and the short form matches the seconds part in the
 * cases listed here. The vectors give each time as float bits, so no decimal rounding comes
 * between the reference and the test.
 */
#include "state/time_format.h"

#include <gtest/gtest.h>

#include <limits>

#include "state/test_vectors.h"

namespace citydrive {
namespace {

TEST(TimeFormat, EveryReferenceTimeFormatsExactlyFromItsFloatBits) {
    for (const auto& v : testing::LoadVectorList("format-vectors.json", "formatTime")) {
        float time = testing::FloatFromBits(v.at("bits"));
        EXPECT_EQ(FormatMissionTime(time), v.at("text").get<std::string>()) << "time " << v.at("time");
        EXPECT_EQ(FormatMissionTimeShort(time), v.at("short").get<std::string>()) << "time " << v.at("time");
    }
}

TEST(TimeFormat, NegativeShortTimesKeepTheirSign) {
    for (const auto& v : testing::LoadVectorList("format-vectors.json", "formatTimeShortNegative")) {
        float time = testing::FloatFromBits(v.at("bits"));
        EXPECT_EQ(FormatMissionTimeShort(time), v.at("short").get<std::string>()) << "time " << time;
    }
}

// Values a plain float-to-int cast would make undefined; they must still give some fixed text.
TEST(TimeFormat, NonFiniteAndHugeTimesAreDefined) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float time;
        const char* text;
        const char* shortText;
    };
    // Infinity ends at the int32 limits: 2147483647 s is 35791394 minutes and 7 s, and -2147483648
    // s leaves -8 s. Minutes do not roll over into hours, so 6000 s reads as 100 minutes.
    const Case cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00", "00"},
        {inf, "35791394:07:00", "07"},
        {-inf, "-35791394:-08:00", "-08"},
        {6000.0f, "100:00:00", "00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMissionTime(c.time), c.text) << c.time;
        EXPECT_EQ(FormatMissionTimeShort(c.time), c.shortText) << c.time;
    }
}

TEST(TimeFormat, NegativeHundredthsThatRoundToZeroShowNoSign) {
    EXPECT_EQ(FormatMissionTime(-0.001f), "00:00:00");
    // Each part carries its own sign: -1.5 s is 0 minutes, -1 second and -50 hundredths.
    EXPECT_EQ(FormatMissionTime(-1.5f), "00:-01:-50");
}

}  // namespace
}  // namespace citydrive
