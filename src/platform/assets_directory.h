#pragma once
#include <filesystem>

namespace citydrive {

/// The folder holding the game's scenes, sprites and sounds. An installed game keeps them in
/// PREFIX/share/citydrive/assets beside PREFIX/bin/citydrive; a build run from its own tree uses the
/// source tree's assets folder. Worked out once, from the running program's own path.
const std::filesystem::path& AssetsDirectory();

/// The installed folder for a program at `executable` (PREFIX/bin/NAME -> PREFIX/share/citydrive/assets)
/// when it holds scenes; empty otherwise.
std::filesystem::path InstalledAssetsDirectory(const std::filesystem::path& executable);

}  // namespace citydrive
