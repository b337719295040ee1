/*
 * Plays fingers on the on-screen pads and checks what the game gets from them. One test drives a
 * bare TouchControls and reads its axes back. The other starts a headless City run, presses pads
 * between frames and watches the player object and the car respond. Both find pads through
 * kLayout, so moving a pad in the layout does not break them.
 */
#include "app/touch_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/game_runner.h"
#include "app/player_locator.h"
#include "engine/game_object.h"
#include "platform/temp_dir.h"

namespace citydrive {
namespace {

Vec2 CentreOf(TouchControls::Pad pad) {
    for (const TouchControls::Layout& l : TouchControls::kLayout)
        if (l.pad == pad) return l.area.center();
    return {-1, -1};
}

TEST(TouchControls, FingersPressThePadsTheyAreOnAndSeveralCountAtOnce) {
    using Pad = TouchControls::Pad;
    TouchControls touch;
    // The refused finger must leave nothing behind, since id 1 is used again below and has to be
    // accepted then.
    EXPECT_FALSE(touch.FingerDown(1, CentreOf(Pad::Gas))) << "hidden controls take no finger";
    touch.visible = true;
    EXPECT_FALSE(touch.FingerDown(1, {640, 400})) << "a finger off the controls is the UI's";
    ASSERT_TRUE(touch.FingerDown(1, CentreOf(Pad::Gas)));
    ASSERT_TRUE(touch.FingerDown(2, CentreOf(Pad::SteerLeft)));
    EXPECT_EQ(touch.Axis("Vertical"), 1.0f);
    EXPECT_EQ(touch.Axis("Horizontal"), -1.0f);
    touch.FingerMoved(1, CentreOf(Pad::Brake));
    EXPECT_EQ(touch.Axis("Vertical"), -1.0f) << "sliding from gas to brake";
    touch.FingerMoved(2, CentreOf(Pad::SteerRight));
    EXPECT_EQ(touch.Axis("Horizontal"), 1.0f);
    touch.FingerUp(1);
    EXPECT_EQ(touch.Axis("Vertical"), 0.0f);
    EXPECT_FALSE(touch.Owns(1));
    // Finger 2 is still on SteerRight here, so Release has to let go of it without a FingerUp.
    touch.Release();
    EXPECT_EQ(touch.Axis("Horizontal"), 0.0f);
    for (const TouchControls::Layout& a : TouchControls::kLayout)
        for (const TouchControls::Layout& b : TouchControls::kLayout) {
            if (&a == &b) continue;
            // Two pads are apart when, on either axis, one ends at or before the start of the
            // other, so pads that share an edge pass.
            const bool apart = a.area.x + a.area.width <= b.area.x || b.area.x + b.area.width <= a.area.x ||
                               a.area.y + a.area.height <= b.area.y || b.area.y + b.area.height <= a.area.y;
            EXPECT_TRUE(apart) << a.label << " overlaps " << b.label;
        }
}

TEST(TouchControls, InTheCityTheDoorPadGetsInAndThePedalsAndSteeringDrive) {
    testing::TempDir dir;
    testing::WriteFileBytes(dir / "script.json", R"([{"wait": 1}, {"teleport": "#car1"}, {"wait": 60}])");
    RunOptions o;
    o.memoryPrefs = true;
    o.headless = true;
    o.seed = 3;
    o.echoLog = false;
    o.touch = true;
    o.sceneName = "City";
    o.scriptPath = dir / "script.json";
    std::ostringstream err;
    GameRunner runner(o, err);
    std::string error;
    ASSERT_TRUE(runner.Start(error)) << error;
    TouchControls& touch = runner.touch();
    ASSERT_TRUE(touch.visible);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) runner.RunFrame();
    };
    frames(90);
    // Taken while the player is still on foot, so that the object found after the door press can
    // be compared with it.
    GameObject* walker = FindPlayerObject(runner.engine());
    ASSERT_NE(walker, nullptr);
    touch.FingerDown(1, CentreOf(TouchControls::Pad::Door));
    frames(2);
    touch.FingerUp(1);
    frames(180);
    GameObject* car = FindPlayerObject(runner.engine());
    ASSERT_NE(car, walker) << "the door pad put the player into the car";
    EXPECT_EQ(car->id(), "car1");

    const Vec3 start = car->transform().position();
    const float startHeading = car->transform().eulerAngles().y;
    touch.FingerDown(2, CentreOf(TouchControls::Pad::Gas));
    frames(120);
    const Vec3 straight = car->transform().position();
    EXPECT_GT(glm::length(straight - start), 5.0f) << "two seconds of gas";
    // Finger 2 stays on the gas, so the car is steered while it is moving.
    touch.FingerDown(3, CentreOf(TouchControls::Pad::SteerLeft));
    frames(60);
    // Headings wrap at 360, so the shorter way round counts: from 350 to 5 the difference is 345,
    // and min(345, 15) gives a turn of 15 degrees.
    const float turned = std::fabs(car->transform().eulerAngles().y - startHeading);
    EXPECT_GT(std::min(turned, 360.0f - turned), 10.0f) << "a second of steering turned the car";
    touch.Release();
}

}  // namespace
}  // namespace citydrive
