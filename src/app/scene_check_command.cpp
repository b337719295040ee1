/*
 * Checks the files one after another and carries on past a bad one, so a single run reports the
 * problems of all of them; one bad file fixes the exit code at 1.
 */
#include "app/scene_check_command.h"

#include <ostream>

#include "engine/scene_checker.h"

namespace citydrive {

int CheckSceneFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int code = 0;
    for (const std::string& file : files) {
        const std::vector<std::string> problems = SceneChecker::Check(file);
        if (problems.empty()) {
            out << file << ": ok\n";
            continue;
        }
        code = 1;
        for (const std::string& p : problems) err << p << "\n";
    }
    return code;
}

}  // namespace citydrive
