/*
 * Checks how a game pad is turned into the keys and axes the game reads. The mapping keeps the
 * current buttons and sticks and answers Held and Axis from them; Gamepads feeds it from SDL
 * events. The mapping tests set its state directly, while the last one builds SDL events by hand,
 * so no device is needed.
 */
#include <gtest/gtest.h>

#include "app/gamepad_mapping.h"
#include "app/gamepads.h"

namespace citydrive {
namespace {

TEST(GamepadMapping, EachButtonStandsForItsKey) {
    struct Case {
        PadButton button;
        Key key;
    };
    for (const Case& c :
         {Case{PadButton::A, Key::Return}, Case{PadButton::B, Key::Escape},
          Case{PadButton::Start, Key::Escape}, Case{PadButton::Y, Key::E}, Case{PadButton::X, Key::Space},
          Case{PadButton::LeftShoulder, Key::H}, Case{PadButton::RightShoulder, Key::C},
          Case{PadButton::Back, Key::M}, Case{PadButton::DpadLeft, Key::LeftArrow},
          Case{PadButton::DpadDown, Key::DownArrow}}) {
        // A fresh mapping for each case matters because B and Start both stand for Escape.
        GamepadMapping pad;
        EXPECT_FALSE(pad.Held(c.key));
        pad.SetButton(c.button, true);
        EXPECT_TRUE(pad.Held(c.key)) << KeyName(c.key);
        pad.SetButton(c.button, false);
        EXPECT_FALSE(pad.Held(c.key)) << KeyName(c.key);
    }
}

TEST(GamepadMapping, TriggersDriveTheStickSteersAndWalksPastItsDeadZone) {
    GamepadMapping pad;
    pad.SetAxis(PadAxis::LeftX, 0.1f);
    pad.SetAxis(PadAxis::LeftY, -0.1f);
    EXPECT_EQ(pad.Axis("Horizontal"), 0.0f) << "a stick at rest that never quite centres";
    EXPECT_EQ(pad.Axis("Vertical"), 0.0f);
    EXPECT_FALSE(pad.AnyHeld());

    pad.SetAxis(PadAxis::LeftX, -1.0f);
    EXPECT_FLOAT_EQ(pad.Axis("Horizontal"), -1.0f);
    pad.SetAxis(PadAxis::LeftX, 0.59f);
    EXPECT_NEAR(pad.Axis("Horizontal"), 0.5f, 0.01f) << "travel past the dead zone is rescaled";

    // The stick is centred first so that the triggers alone make up the value. They are
    // subtracted: 0.75 of gas less 1.0 of brake gives -0.25.
    pad.SetAxis(PadAxis::LeftY, 0.0f);
    pad.SetAxis(PadAxis::RightTrigger, 0.75f);
    EXPECT_FLOAT_EQ(pad.Axis("Vertical"), 0.75f) << "right trigger: gas";
    pad.SetAxis(PadAxis::LeftTrigger, 1.0f);
    EXPECT_FLOAT_EQ(pad.Axis("Vertical"), -0.25f) << "left trigger: brake, then reverse";
    pad.SetAxis(PadAxis::RightTrigger, 0.0f);
    pad.SetAxis(PadAxis::LeftTrigger, 0.0f);
    pad.SetAxis(PadAxis::LeftY, -1.0f);
    EXPECT_FLOAT_EQ(pad.Axis("Vertical"), 1.0f) << "stick up walks forward (pads report up as negative)";

    pad.SetButton(PadButton::X, true);
    EXPECT_EQ(pad.Axis("Run"), 1.0f);
    // X and the stick are still set at this point, so Release has to clear buttons and axes alike.
    pad.Release();
    EXPECT_FALSE(pad.AnyHeld());
    EXPECT_EQ(pad.Axis("Vertical"), 0.0f);
}

TEST(Gamepads, ControllerEventsReachTheMappingAndAPadPulledOutLetsGo) {
    Gamepads pads;  // not started: events alone, no device needed
    GamepadMapping mapping;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    EXPECT_TRUE(pads.Feed(e, mapping));
    EXPECT_TRUE(mapping.Held(Key::E));
    e = {};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // The largest value of SDL's signed 16-bit axis, which must map to exactly 1.
    e.caxis.value = 32767;
    EXPECT_TRUE(pads.Feed(e, mapping));
    EXPECT_FLOAT_EQ(mapping.Axis("Vertical"), 1.0f);
    e = {};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    // This pad was never announced as added; its removal still drops the Y button and the trigger
    // set above.
    e.cdevice.which = 7;
    EXPECT_TRUE(pads.Feed(e, mapping));
    EXPECT_FALSE(mapping.AnyHeld()) << "the car must not drive on after the pad is gone";
    e = {};
    e.type = SDL_KEYDOWN;
    EXPECT_FALSE(pads.Feed(e, mapping)) << "other events are the window's";
}

}  // namespace
}  // namespace citydrive
