/*
 * Checks how the asset folder is found: for an installed program, from the prefix above its bin
 * folder, and for the build under test, by requiring that the folder it gets holds the City scene.
 */
#include "platform/assets_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/temp_dir.h"

namespace citydrive::testing {
namespace {

TEST(AssetsDirectory, AnInstalledProgramFindsTheAssetsUnderItsPrefix) {
    TempDir prefix;
    std::filesystem::create_directories(prefix / "bin");
    EXPECT_TRUE(InstalledAssetsDirectory(prefix / "bin/citydrive").empty())
        << "a prefix without installed scenes is not an installation";

    // Only empty folders are created, so the presence of scenes is enough for the prefix to count
    // as installed.
    std::filesystem::create_directories(prefix / "share/citydrive/assets/scenes");
    EXPECT_EQ(InstalledAssetsDirectory(prefix / "bin/citydrive"),
              std::filesystem::path(prefix / "share/citydrive/assets"));
    EXPECT_TRUE(InstalledAssetsDirectory("citydrive").empty()) << "a bare name has no prefix";
}

TEST(AssetsDirectory, ABuildRunFromItsTreeUsesTheSourceAssets) {
    EXPECT_TRUE(std::filesystem::exists(AssetsDirectory() / "scenes" / "City.json")) << AssetsDirectory();
}

}  // namespace
}  // namespace citydrive::testing
