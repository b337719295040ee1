#include "platform/assets_directory.h"

#include <system_error>

namespace citydrive {

std::filesystem::path InstalledAssetsDirectory(const std::filesystem::path& executable) {
    std::error_code error;
    const std::filesystem::path prefix = executable.parent_path().parent_path();
    if (prefix.empty()) return {};
    std::filesystem::path installed = prefix / "share" / "citydrive" / "assets";
    if (!std::filesystem::is_directory(installed / "scenes", error)) return {};
    return installed;
}

const std::filesystem::path& AssetsDirectory() {
    static const std::filesystem::path directory = [] {
        std::error_code error;
        // Linux names the running program here; elsewhere (or when it cannot be read) the build tree's
        // folder is used, which is what a developer's run wants anyway.
        const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            std::filesystem::path installed = InstalledAssetsDirectory(self);
            if (!installed.empty()) return installed;
        }
        return std::filesystem::path(CITYDRIVE_ASSETS_DIR);
    }();
    return directory;
}

}  // namespace citydrive
