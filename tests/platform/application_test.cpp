// The screen the game measures its resolution by and the share of the output the world is drawn at.
#include "platform/application.h"

#include <gtest/gtest.h>

namespace citydrive {
namespace {

TEST(ApplicationScreen, FollowsTheDisplayUntilTheGameSetsAResolution) {
    Application app;
    EXPECT_EQ(app.ScreenWidth(), 1280);
    EXPECT_EQ(app.RenderScaleX(), 1.0f);
    app.SetDisplaySize(1920, 1080);
    EXPECT_EQ(app.ScreenWidth(), 1920);
    EXPECT_EQ(app.ScreenHeight(), 1080);
    EXPECT_EQ(app.RenderScaleY(), 1.0f);

    ASSERT_TRUE(app.SetResolution(960, 540));
    app.SetDisplaySize(1920, 1080);  // the front end reports the display every frame
    EXPECT_EQ(app.ScreenWidth(), 960);
    EXPECT_FLOAT_EQ(app.RenderScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(app.RenderScaleY(), 0.5f);
    app.SetDisplaySize(3840, 2160);  // moved to a larger display: the same resolution is a smaller share
    EXPECT_FLOAT_EQ(app.RenderScaleX(), 0.25f);
}

TEST(ApplicationScreen, SizesOfNoPixelsAreRefusedAndAResolutionAboveTheDisplayDrawsAtFullSize) {
    Application app;
    EXPECT_FALSE(app.SetResolution(0, 720));
    app.SetDisplaySize(0, -5);
    EXPECT_EQ(app.DisplayWidth(), 1280);
    EXPECT_EQ(app.ScreenWidth(), 1280);
    ASSERT_TRUE(app.SetResolution(2560, 360));
    EXPECT_EQ(app.RenderScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(app.RenderScaleY(), 0.5f);
}

}  // namespace
}  // namespace citydrive
