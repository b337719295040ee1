// The speedometer on the HUD: shown while driving, reading the vehicle's speed in km/h.
#include <gtest/gtest.h>

#include "kit/speedometer.h"
#include "kit/vehicle_driving.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

// The reading is the speed's size, rounded and capped: 47.6 gives 48, -12.2 gives 12 without a
// sign, NaN gives 0 and 1e9 stops at 9999.
TEST(Speedometer, ReadsWholeKilometresAnHour) {
    struct Case {
        float kmh;
        const char* reading;
    } cases[] = {
        {0, "0 km/h"}, {47.6f, "48 km/h"}, {-12.2f, "12 km/h"}, {NAN, "0 km/h"}, {1e9f, "9999 km/h"}};
    for (const Case& c : cases) EXPECT_EQ(Speedometer::Reading(c.kmh, " km/h"), c.reading) << c.kmh;
}

class SpeedometerInCity : public CityPlay {};

TEST_F(SpeedometerInCity, ShowsTheSpeedWhileDrivingAndGoesOnFoot) {
    EXPECT_FALSE(Shown("speedometer"));
    Drive("car1");
    ASSERT_TRUE(Shown("speedometer"));
    auto* driving = Object("car1").GetComponent<VehicleDriving>();
    for (int frame = 0; frame < 90; ++frame) {
        driving->SetInputs(1, 0, 0);
        engine.Step(kFrame);
    }
    // Without real speed here, the text check below could pass on a display stuck at "0 km/h".
    ASSERT_GT(driving->currentSpeed, 20.0f);
    // Expects the text to match the speed after the last step; the rounding itself is covered by
    // the table test above.
    EXPECT_EQ(TextOf("speedText"), Speedometer::Reading(driving->currentSpeed, " km/h"));
    GetOut();
    EXPECT_FALSE(Shown("speedometer"));
}

}  // namespace
}  // namespace citydrive::testing
