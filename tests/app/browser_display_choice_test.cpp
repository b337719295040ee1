#include "app/browser_display_choice.h"

#include <gtest/gtest.h>

namespace citydrive {
namespace {

struct DeviceCase {
    const char* name;
    BrowserDevice device;
    double pixelRatio;
    int samples;
};

class BrowserDisplay : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(BrowserDisplay, FitsThePixelBudgetOfTheDevice) {
    const DeviceCase& c = GetParam();
    const BrowserDisplayChoice choice = BrowserDisplayChoice::For(c.device);
    EXPECT_NEAR(choice.pixelRatio, c.pixelRatio, 0.01);
    EXPECT_EQ(choice.samples, c.samples);
    const double pixels = c.device.cssWidth * c.device.cssHeight * choice.pixelRatio * choice.pixelRatio;
    const double budget = c.device.touchScreen || c.samples == 1 ? BrowserDisplayChoice::kPhoneBudget
                                                                 : BrowserDisplayChoice::kDesktopBudget;
    if (choice.pixelRatio > 0.5) {
        EXPECT_LE(pixels, budget * 1.001);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BrowserDisplay,
    ::testing::Values(
        // A phone held sideways at 3x: 2532x1170 screen pixels drawn as about 1412x652.
        DeviceCase{"phone_3x", {844, 390, 3, true, "Apple GPU"}, 1.673, 4},
        DeviceCase{"phone_portrait_3x", {390, 844, 3, true, "Mali-G78"}, 1.673, 4},
        // A desktop window at 1x on a GPU keeps every pixel.
        DeviceCase{"desktop_1x", {1280, 720, 1, false, "ANGLE (NVIDIA GeForce)"}, 1.0, 4},
        DeviceCase{"desktop_2x", {1440, 900, 2, false, "ANGLE (Intel)"}, 1.265, 4},
        // No GPU: one sample and a 720p budget.
        DeviceCase{"swiftshader",
                   {1280, 720, 1, false, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))"},
                   1.0,
                   1},
        DeviceCase{"llvmpipe_big", {2560, 1440, 1, false, "llvmpipe (LLVM 15.0.6, 256 bits)"}, 0.5, 1},
        // Sizes not known yet: the device's own ratio.
        DeviceCase{"unknown_size", {0, 0, 2, false, ""}, 2.0, 4}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace citydrive
