// Developer and presentation tools: the fly camera, the scripted walk, the keyboard test body, the colour
// picker, and the two shortcuts that only developer builds let scenes reach.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/type_registry.h"
#include "frontend/aaaaaaaaaaaaaa.h"
#include "frontend/color_picker.h"
#include "frontend/delete_preferences.h"
#include "frontend/fly_cam.h"
#include "frontend/frontend_fixture.h"
#include "frontend/player_controller.h"
#include "frontend/presentation.h"
#include "platform/application.h"
#include "state/money_system.h"

namespace citydrive::testing {
namespace {

// Exercises the developer tools one at a time on bare objects: input is set on the engine, frames
// are run, and transforms, velocities, colours or stored values are compared with figures worked
// out by hand. Input stays as set until changed, apart from the mouse movement, so keys are let go
// before the next check. The last test needs no engine; it asks the type registry which tools
// scenes can reach by name in the build at hand.
class ToolsTest : public FrontendTest {};

TEST_F(ToolsTest, FlyCamPitchStopsStraightUpAndStraightDown) {
    FlyCam& cam = Object("FlyCam").AddComponent<FlyCam>();
    // The second pass starts from the +90 the first one ended on, so the pitch has to cross the
    // whole range to the other stop.
    for (float push : {+1.0f, -1.0f}) {
        for (int i = 0; i < 40; ++i) {
            engine.input().SetMouseDelta({0.5f, push * 3.0f});
            Frame();
        }
        EXPECT_FLOAT_EQ(cam.rotationY, push * 90.0f);
        // Looking straight up or down, forward is the vertical axis.
        EXPECT_NEAR(std::fabs(cam.transform().forward().y), 1.0f, 1e-5f);
    }
    // 80 frames of 7.5 degrees make 600, more than a full turn, so yaw is neither stopped nor
    // wrapped.
    EXPECT_FLOAT_EQ(cam.rotationX, 80 * 0.5f * 15.0f) << "yaw is not held";
}

TEST_F(ToolsTest, FlyCamMovesAlongItsOwnAxesPerFrame) {
    FlyCam& cam = Object("FlyCam").AddComponent<FlyCam>();
    // Yaw turns 15 degrees for each unit of mouse movement: 6 * 15 = 90.
    engine.input().SetMouseDelta({6.0f, 0.0f});  // 90 degrees of yaw: forward becomes +x
    Frame();
    engine.input().SetKey(Key::W, true);
    Frames(2);
    EXPECT_NEAR(glm::length(cam.transform().position() - Vec3(30, 0, 0)), 0.0f, 1e-3f) << "15 a frame";
    engine.input().SetKey(Key::W, false);
    engine.input().SetKey(Key::D, true);
    Frame();
    // Facing +x, the camera's right is -z, so one frame of D adds -15 there and leaves x at 30.
    EXPECT_NEAR(glm::length(cam.transform().position() - Vec3(30, 0, -15)), 0.0f, 1e-3f);
}

TEST_F(ToolsTest, PresentationWalksOutTurnsWalksBackAndStops) {
    GameObject& walker = Object("Presenter");
    walker.transform().SetRotation(YawDegrees(180));  // its left points along +x
    auto& walk = walker.AddComponent<Presentation>();
    walk.speed = 4.0f;
    float farthest = 0;
    // Twelve seconds: 16 units out and 16 back at 4 a second take 8, which leaves time for the
    // turns.
    for (int i = 0; i < 60 * 12; ++i) {
        Frame();
        // The farthest point has to be noted on the way, as the walk ends where it began.
        farthest = std::max(farthest, walker.transform().position().x);
    }
    EXPECT_NEAR(farthest, 16.0f, 0.1f);
    EXPECT_TRUE(walk.rotated);
    EXPECT_TRUE(walk.move);
    EXPECT_FALSE(walk.left);
    const Vec3 at = walker.transform().position();
    EXPECT_NEAR(at.x, 0.0f, 0.1f);
    EXPECT_NEAR(YawOf(walker.transform().rotation()), -90.0f, 1e-3f)
        << "back at 0 degrees, then a quarter turn";
    Frames(60);
    EXPECT_EQ(walker.transform().position(), at) << "it stands still afterwards";
}

// The keyboard push works on desktop only; the speed cap everywhere.
TEST_F(ToolsTest, PlayerControllerPushesOnDesktopAndCapsTheSpeedEverywhere) {
    struct Case {
        const char* platform;
        bool pushes;
    };
    float x = 0;
    for (const Case& c : {Case{"Linux", true}, Case{"Android", false}, Case{"IPhonePlayer", false}}) {
        SCOPED_TRACE(c.platform);
        application->platform = c.platform;
        GameObject& body = Object(std::string("Body ") + c.platform);
        body.transform().SetPosition({x += 100, 0, 0});  // far apart: the bodies never touch
        body.AddComponent<BoxCollider>();
        auto& rb = body.AddComponent<Rigidbody>();
        body.AddComponent<PlayerController>();
        engine.input().SetKey(Key::W, true);
        RunFor(0.5f);
        // Let go before the cap is checked, so that no push mixes with the velocity set below.
        engine.input().SetKey(Key::W, false);
        EXPECT_EQ(rb.velocity().z > 0.1f, c.pushes);

        // Speed 50 is cut to 4 by scaling the whole vector: (30, 0, 40) becomes (2.4, 0, 3.2), and
        // x / z stays 0.75.
        rb.SetVelocity({30, 0, 40});
        Frame();
        EXPECT_NEAR(glm::length(rb.velocity()), 4.0f, 1e-3f);
        EXPECT_NEAR(rb.velocity().x / rb.velocity().z, 0.75f, 1e-3f) << "capped, not turned";
        rb.SetVelocity({0, 0, 0});
    }
}

TEST_F(ToolsTest, ColorPickerReadsThePixelUnderThePointerWhileHeld) {
    GameObject& o = Object("Picker");
    auto& picker = o.AddComponent<ColorPicker>();
    ASSERT_EQ(picker.picker.width, 256);
    ASSERT_EQ(picker.saturationTexture.width, ColorPicker::kSaturationWidth);
    EXPECT_EQ(picker.saturationTexture.GetPixel(3, 128).r, 0.5f) << "grey ramp, level row / height";
    EXPECT_EQ(picker.saturationTexture.GetPixel(0, 0).r, 0.0f);

    picker.showPicker = true;
    // The picker fills the bottom-right 256 x 256 of the 1280 x 720 canvas.
    engine.input().SetPointer({1024 + 10, 200}, true);
    Frame();
    // 1280 - 256 = 1024 from the left and 720 - 256 = 464 from the top.
    EXPECT_EQ(picker.positionLeft, 1024);
    EXPECT_EQ(picker.positionTop, 464);
    EXPECT_TRUE(picker.clickDown);
    // The pointer's y counts from the bottom, positionTop from the top. y = 200 is 520 from the
    // top, 56 rows into the picker, which is row 256 - 56 = 200 from the bottom; the column is
    // 1034 - 1024 = 10.
    EXPECT_EQ(picker.setColor, picker.picker.GetPixel(10, 200)) << "the row wraps onto the pixel under it";
    EXPECT_EQ(picker.lastSetColor, picker.setColor);

    const Color held = picker.setColor;
    engine.input().SetPointer({500, 200}, true);  // outside the picker
    Frame();
    EXPECT_EQ(picker.setColor, held);
    engine.input().SetPointer({1024 + 200, 30}, false);  // over it, not pressed
    Frame();
    EXPECT_EQ(picker.setColor, held);
}

TEST_F(ToolsTest, FreeMoneyPressedTwiceAddsTwoHundredThousand) {
    SaveManager& save = WakeSaveManager();
    // GetMoney adds to the balance here, so these 5 turn up in the total below.
    save.GetMoney(5);
    auto& shortcut = Object("Cheat").AddComponent<AAAAAAAAAAAAAA>();
    shortcut.ZZZZZZZZZZFreeMoney();
    shortcut.ZZZZZZZZZZFreeMoney();
    EXPECT_EQ(save.state.money, 200005);
    // The store is read as well, since the new balance must be saved and not just held in memory.
    EXPECT_EQ(Stored().money, 200005);
}

TEST_F(ToolsTest, DeletingPreferencesErasesEveryKeyAndKeepsTheRecordInMemory) {
    SaveManager& save = WakeSaveManager();
    save.GetMoney(900);
    store->SetInt(Money_System::kTotalMoneyKey, 40);
    store->SetInt("Mission_4", 3);
    store->SetInt("Vendor_Sport", 3);
    auto& reset = Object("Reset").AddComponent<DeletePreferences>();
    // Off unless the run was started with the developer tools: a player's run deletes nothing, however often.
    reset.DeleteAllPreferences();
    reset.DeleteAllPreferences();
    // Four keys: the save record written by GetMoney and the three set above.
    EXPECT_EQ(store->Keys().size(), 4u);
    engine.services().application().developerTools = true;
    // With them on it asks first.
    reset.DeleteAllPreferences();
    // The two refused calls must not count as the first request, so this one only asks and all
    // four keys remain.
    EXPECT_EQ(store->Keys().size(), 4u);
    EXPECT_TRUE(
        engine.log().Contains("again within 5 seconds to delete every stored preference", LogLevel::Warning));
    reset.DeleteAllPreferences();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(engine.log().Contains("All preferences deleted"));
    // Only the store is emptied; the save manager's own copy of the state keeps its money.
    EXPECT_EQ(save.state.money, 900);
}

// Scenes reach components and their operations by registered name; the shortcuts are there only in
// developer builds.
TEST(DeveloperToolsRegistration, ShortcutsAreRegisteredOnlyInDeveloperBuilds) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    // These four are expected in both kinds of build, so they are checked outside the conditional
    // part.
    for (const char* tool : {"FlyCam", "ColorPicker", "Presentation", "PlayerController"})
        EXPECT_NE(registry.Find(tool), nullptr) << tool;
#ifdef CITYDRIVE_DEVELOPER_TOOLS
    // Asserted, not just expected, because the next line goes through the pointer.
    ASSERT_NE(registry.Find("DeletePreferences"), nullptr);
    EXPECT_NE(registry.Find("DeletePreferences")->FindOperation("DeleteAllPreferences"), nullptr);
    ASSERT_NE(registry.Find("AAAAAAAAAAAAAA"), nullptr);
    EXPECT_NE(registry.Find("AAAAAAAAAAAAAA")->FindOperation("ZZZZZZZZZZFreeMoney"), nullptr);
#else
    EXPECT_EQ(registry.Find("DeletePreferences"), nullptr);
    EXPECT_EQ(registry.Find("AAAAAAAAAAAAAA"), nullptr);
#endif
}

}  // namespace
}  // namespace citydrive::testing
