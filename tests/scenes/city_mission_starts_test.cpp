// Starting a level in the shipped City in another body than the one the offer found: offered on foot and
// started in a car, the level takes the car to its start and the walking character stays in it, hidden,
// through the countdown and the level.
#include <gtest/gtest.h>

#include <string>

#include "engine/input.h"
#include "missions/mission_level.h"
#include "scenes/city_play.h"

namespace citydrive::testing {
namespace {

class CityMissionStarts : public CityPlay {
  protected:
    Vec3 At(const std::string& id) { return Object(id).transform().position(); }
};

struct OnFootOfferCase {
    const char* kind;
    const char* vehicle;  ///< got into inside the starter, after the offer came
};

class OfferedOnFootStartedDriving : public CityMissionStarts,
                                    public ::testing::WithParamInterface<OnFootOfferCase> {};

TEST_P(OfferedOnFootStartedDriving, TheWalkerStaysInTheCar) {
    const OnFootOfferCase& c = GetParam();
    MissionManager& m = Manager(c.kind);
    const std::string starter = std::string(c.kind) + "Starter1";
    StandAt(starter);
    ASSERT_TRUE(ScreenShown(m, MissionScreen::Offer));
    ASSERT_EQ(Hub().MissiondrivingCarType, "none");
    // The car stands in the starter beside the player, who gets in while the offer is up.
    Object(c.vehicle).transform().SetPosition(At(starter) + Vec3{2, 0, 0});
    engine.Step(kFrame);
    Drive(c.vehicle);
    ASSERT_EQ(AllMissionsManager::CurrentPlayer(), &Object(c.vehicle));
    ASSERT_TRUE(ScreenShown(m, MissionScreen::Offer));
    const Vec3 walkerWas = At("player");

    ASSERT_TRUE(Click(std::string(c.kind) + "StartButton"));
    EXPECT_FALSE(Shown("player")) << "the walker shows during the countdown";
    engine.input().SetKey(Key::W, true);
    ASSERT_TRUE(StepUntil([&] { return m.counting; }, 6.0f));
    StepSeconds(1.0f);
    engine.input().SetKey(Key::W, false);
    EXPECT_FALSE(Shown("player")) << "the walker shows in the level";
    EXPECT_EQ(At("player"), walkerWas) << "the walker moved with the driving keys";
    EXPECT_EQ(AllMissionsManager::CurrentPlayer(), &Object(c.vehicle));
    EXPECT_EQ(Hub().drivingCarType, "normalCar");
    EXPECT_GT(glm::length(At(c.vehicle) - m.SelectedLevel()->startingPoint->transform().position()), 0.5f)
        << "the car drives off from the start";
}

INSTANTIATE_TEST_SUITE_P(ShippedCity, OfferedOnFootStartedDriving,
                         ::testing::Values(OnFootOfferCase{"checkpoint", "car1"},
                                           OnFootOfferCase{"collect", "car1"}),
                         [](const ::testing::TestParamInfo<OnFootOfferCase>& p) {
                             return std::string(p.param.kind);
                         });

}  // namespace
}  // namespace citydrive::testing
