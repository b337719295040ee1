#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace citydrive {

/// The level designer's check (`citydrive scene check FILE...`): loads a scene file exactly as the game
/// would — every key, component type, field, reference, template and button wiring — without running it
/// (nothing wakes). A build list (build.json) is checked as one: distinct scene names with a file each.
class SceneChecker {
  public:
    /// Every problem of the file, each "<file>: <JSON path>: <what was expected>"; empty when the file is
    /// fine. The file is named in messages as `path` is written.
    static std::vector<std::string> Check(const std::filesystem::path& path);
};

}  // namespace citydrive
