// How many samples the 3D scene's pixels get, by driver and by override.
#include "app/render3d/sample_count.h"

#include <gtest/gtest.h>

namespace citydrive::testing {
namespace {

// Checks how SampleCount::Choose settles on a number of samples from the driver's renderer string
// and an override text. A null override leaves the choice to the renderer string; a given one is
// either obeyed or refused with a note.
TEST(SampleCount, SoftwareRasterisersGetOneSampleGraphicsCardsFour) {
    const struct {
        const char* renderer;
        int samples;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 1},
        {"softpipe", 1},
        {"Mesa DRI swrast", 1},
        {"Software Rasterizer", 1},
        {"Google SwiftShader", 1},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", 4},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", 4},
        {"", 4},
    };
    for (const auto& c : cases) {
        // A fresh note per renderer, so the emptiness check speaks for this call alone.
        std::string note;
        EXPECT_EQ(SampleCount::Choose(c.renderer, nullptr, note), c.samples) << c.renderer;
        EXPECT_TRUE(note.empty()) << c.renderer;
    }
}

TEST(SampleCount, AnOverrideOfOneOrFourWinsAnythingElseIsIgnoredWithANote) {
    std::string note;
    EXPECT_EQ(SampleCount::Choose("llvmpipe", "4", note), 4);
    EXPECT_EQ(SampleCount::Choose("NVIDIA GeForce", "1", note), 1);
    EXPECT_TRUE(note.empty());
    // The empty string counts as a refused override, unlike null. "16" is not clamped to 4:
    // llvmpipe falls back to its own 1.
    for (const char* bad : {"", "2", "four", "4x", "-1", "16"}) {
        EXPECT_EQ(SampleCount::Choose("llvmpipe", bad, note), 1) << bad;
        EXPECT_NE(note.find("CITYDRIVE_SAMPLES"), std::string::npos) << bad;
        EXPECT_NE(note.find("ignored"), std::string::npos) << bad;
    }
}

}  // namespace
}  // namespace citydrive::testing
