#pragma once
// Running the `citydrive` command in tests: in the test process (fast, the same code path as main) or as the
// built binary (exit codes and streams as scripts see them).
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/citydrive_command.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {

struct CommandResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline CommandResult RunInProcess(const std::vector<std::string>& args, const std::string& input = "") {
    std::ostringstream out, err;
    std::istringstream in(input);
    CitydriveCommand command(out, err, in);
    CommandResult result;
    result.code = command.Run(args);
    result.out = out.str();
    result.err = err.str();
    return result;
}

inline std::string ShellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

/// Runs the built binary with `args` (and `env` words such as "SDL_VIDEODRIVER=dummy" before it). A run that
/// hangs is stopped after `timeoutSeconds` (two minutes unless said), so a fault can never block the whole
/// suite.
inline CommandResult RunBinary(const std::vector<std::string>& args, const TempDir& dir,
                               const std::vector<std::string>& env = {}, int timeoutSeconds = 120) {
    std::string command;
    for (const std::string& e : env) command += e + " ";
    command += "timeout " + std::to_string(timeoutSeconds) + " " + ShellQuoted(CITYDRIVE_EXE);
    for (const std::string& a : args) command += " " + ShellQuoted(a);
    const std::string outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    command += " >" + ShellQuoted(outPath) + " 2>" + ShellQuoted(errPath) + " </dev/null";
    const int status = std::system(command.c_str());
    CommandResult result;
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}

}  // namespace citydrive::testing
