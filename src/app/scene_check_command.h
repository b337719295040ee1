#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace citydrive {

/// `citydrive scene check FILE...`: loads each scene file as the game would, without running it, and prints
/// "FILE: ok" or its errors with the file and the JSON path. Returns 0 when every file is fine, else 1.
int CheckSceneFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace citydrive
