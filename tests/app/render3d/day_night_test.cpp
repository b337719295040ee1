// The city's day: the light of each hour, and the shipped City drawn at noon and at night.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <glm/geometric.hpp>

#include "app/overlay_layout.h"
#include "app/player_locator.h"
#include "app/png_file.h"
#include "app/render3d/day_light.h"
#include "app/render3d/gl_frame_painter.h"
#include "app/render3d/street_lamps.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "platform/application.h"
#include "platform/preference_store.h"
#include "render3d_test_support.h"
#include "state/day_clock.h"

namespace citydrive::testing {
namespace {

float Luminance(Vec3 c) {
    return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
}

TEST(DayLight, NoonKeepsTheCitysLightAndTheNightIsDarkWithoutAJumpAllDay) {
    const DayLight noon = DayLight::At(12.0f);
    const Vec3 first = glm::normalize(Vec3{-0.42f, 0.82f, -0.39f});
    EXPECT_LT(glm::length(noon.towardsSun - first), 1e-4f);
    EXPECT_EQ(noon.night, 0.0f);
    EXPECT_EQ(DayLight::At(22.0f).night, 1.0f);
    EXPECT_EQ(DayLight::At(3.0f).night, 1.0f);
    EXPECT_EQ(DayLight::At(9.0f).night, 0.0f);
    EXPECT_LT(Luminance(DayLight::At(22.0f).skyAmbient), Luminance(noon.skyAmbient) * 0.3f);
    EXPECT_LT(Luminance(DayLight::At(22.0f).sky), Luminance(noon.sky) * 0.3f);
    // Dusk lies between.
    const DayLight dusk = DayLight::At(19.0f);
    EXPECT_GT(dusk.night, 0.2f);
    EXPECT_LT(dusk.night, 0.9f);
    // Minute by minute round the clock: the shadows' light stays above the ground and nothing jumps.
    DayLight before = DayLight::At(0.0f);
    for (int minute = 1; minute <= 24 * 60; ++minute) {
        const DayLight now = DayLight::At(static_cast<float>(minute) / 60.0f);
        SCOPED_TRACE(DayClock::ClockText(static_cast<float>(minute) / 60.0f));
        EXPECT_GE(now.towardsSun.y, 0.25f);
        EXPECT_NEAR(glm::length(now.towardsSun), 1.0f, 1e-4f);
        EXPECT_LT(glm::length(now.towardsSun - before.towardsSun), 0.01f);
        EXPECT_LT(std::fabs(now.night - before.night), 0.02f);
        EXPECT_LT(glm::length(now.sky - before.sky), 0.02f);
        before = now;
    }
    // The sun rises in the east half of the sky and sets in the west (world +x is east).
    EXPECT_GT(DayLight::At(8.0f).towardsSun.x, DayLight::At(16.0f).towardsSun.x);
}

TEST(StreetLamps, StandOnBothKerbsOfStretchesAndNotInCrossings) {
    GroundPiece street;
    street.kind = GroundKind::Road;
    street.center = {100, 0, 0};
    street.size = {10, 80};  // 10 m wide, 80 m long, along z
    GroundPiece across = street;
    across.yawDegrees = 90;  // the same along x, crossing it in the middle
    GroundPiece grass = street;
    grass.kind = GroundKind::Grass;
    grass.center = {0, 0, 300};
    const std::vector<StreetLamp> lamps = StreetLamps::Place({street, grass, across});
    // Three places along each street, 30 m apart; the middle one stands in the crossing and is left out.
    ASSERT_EQ(lamps.size(), 4u);
    for (size_t i = 0; i < 2; ++i) {
        const StreetLamp& lamp = lamps[i];
        EXPECT_NEAR(std::fabs(lamp.foot.x - 100.0f), 5.0f + StreetLamps::kKerbGap, 1e-3f)
            << "behind the kerb";
        EXPECT_NEAR(std::fabs(lamp.foot.z), 30.0f, 1e-3f);
        // The arm reaches over the road.
        EXPECT_GT(std::sin(glm::radians(lamp.yawDegrees)) * (100.0f - lamp.foot.x), 0.0f);
    }
    for (size_t i = 2; i < 4; ++i) {
        EXPECT_NEAR(std::fabs(lamps[i].foot.z), 5.0f + StreetLamps::kKerbGap, 1e-3f);
        EXPECT_NEAR(std::fabs(lamps[i].foot.x - 100.0f), 30.0f, 1e-3f);
    }
    // On both sides: one lamp each side of the street along z.
    EXPECT_NE(lamps[0].foot.x > 100.0f, lamps[1].foot.x > 100.0f);
}

/// The shipped City with its traffic out, the player on a street of the centre.
class CityAtHours : public Render3dTest {
  protected:
    void SetUp() override {
        Render3dTest::SetUp();
        if (HasFatalFailure()) return;
        engine.log().SetEcho(false);
        ASSERT_TRUE(engine.sceneManager().LoadScene("City"));
        engine.random().Seed(5);
        player = FindPlayerObject(engine);
        ASSERT_NE(player, nullptr);
        engine.StepFrames(240, 1.0f / 60);
    }
    /// The world alone (no 2D layer) drawn at `hour` from the chase camera.
    std::unique_ptr<Picture> Draw(float hour, const char* name) {
        GlFramePainter painter;
        std::string error;
        EXPECT_TRUE(painter.Init(error)) << error;
        engine.services().application().cameraView = "chase";
        painter.SetHour(hour);
        OffscreenTarget target(kWidth, kHeight);
        for (int i = 0; i < 3; ++i)
            painter.PaintWorld(engine, player, kWidth, kHeight, target.framebuffer(), 0.5f);
        EXPECT_EQ(painter.hour(), hour);
        auto picture = std::make_unique<Picture>(target.Read());
        if (const char* dir = std::getenv("CITYDRIVE_TEST_PICTURES")) {
            std::string pngError;
            SDL_Surface* again = target.Read();
            if (auto png = EncodePng(*again, pngError)) std::ofstream(std::string(dir) + "/" + name) << *png;
            SDL_FreeSurface(again);
        }
        return picture;
    }
    static constexpr int kWidth = 480, kHeight = 270;
    Engine engine;
    const GameObject* player = nullptr;
};

/// Pixels lit after dark: bright, warm (lamp and room light is yellow-white) and far brighter than the same
/// pixel at noon.
int LitAtNight(const Picture& night, const Picture& noon) {
    int n = 0;
    for (int y = 0; y < night.height(); ++y)
        for (int x = 0; x < night.width(); ++x) {
            const Rgb8 c = night.At(x, y);
            n += Picture::Brightness(c) > 150 && c.r > c.b + 40 &&
                 Picture::Brightness(c) > Picture::Brightness(noon.At(x, y)) + 40;
        }
    return n;
}

double MeanBrightness(const Picture& p) {
    double sum = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) sum += Picture::Brightness(p.At(x, y));
    return sum / (static_cast<double>(p.width()) * p.height());
}

TEST_F(CityAtHours, AtTenAtNightTheCityIsDarkAndItsLampsAndWindowsShine) {
    const auto noon = Draw(12.0f, "noon.png");
    const auto night = Draw(22.0f, "night.png");
    ASSERT_TRUE(noon->valid() && night->valid());
    const double day = MeanBrightness(*noon), dark = MeanBrightness(*night);
    EXPECT_LT(dark, day * 0.45) << "noon " << day << ", night " << dark;
    // Lit windows and lamps: warm bright pixels where noon had none as bright.
    const int lit = LitAtNight(*night, *noon);
    EXPECT_GT(lit, kWidth * kHeight / 300) << lit << " pixels lit at night";
}

TEST_F(CityAtHours, TheDayPassesWithGameTimeUnlessTheHourIsFixedInTheStore) {
    GlFramePainter painter;
    std::string error;
    ASSERT_TRUE(painter.Init(error)) << error;
    OffscreenTarget target(64, 36);
    painter.PaintWorld(engine, player, 64, 36, target.framebuffer(), 1.0f / 60);
    EXPECT_NEAR(painter.hour(), DayClock::PassingHour(engine.time().elapsed()), 1e-4f);
    EXPECT_NEAR(painter.hour(), 8.0f + engine.time().elapsed() / 60.0f, 1e-3f) << "a minute of play an hour";
    // Fixed in the settings while the game runs: the picture follows within a second.
    DayClock::SetFixedHour(engine, 21.5f);
    for (int i = 0; i < 61; ++i) {
        engine.Step(1.0f / 60);
        painter.PaintWorld(engine, player, 64, 36, target.framebuffer(), 1.0f / 60);
    }
    EXPECT_EQ(painter.hour(), 21.5f);
    // A hand-edited store with no hour in it: the day passes again, said once.
    engine.services().preferences().SetString(DayClock::kFixedHourKey, "late");
    for (int i = 0; i < 130; ++i) {
        engine.Step(1.0f / 60);
        painter.PaintWorld(engine, player, 64, 36, target.framebuffer(), 1.0f / 60);
    }
    EXPECT_NEAR(painter.hour(), DayClock::PassingHour(engine.time().elapsed()), 1e-4f);
    int warnings = 0;
    for (const LogLine& line : engine.log().lines())
        warnings +=
            line.level == LogLevel::Warning && line.text.find(DayClock::kFixedHourKey) != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace citydrive::testing
