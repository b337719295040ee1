#pragma once
// Test bodies that change what a process is (its user, its mounts) run in a child of their own, so nothing of
// the change reaches the test process or the machine. The child reports through a pipe: a string, empty
// when all was well.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace citydrive::testing {

/// Runs `body` in a forked child and returns what it returned, "threw: ..." when it threw, or "died: ..."
/// (with whatever it had said) when the child did not end normally.
inline std::string InChildProcess(const std::function<std::string()>& body) {
    int report[2];
    if (::pipe(report) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(report[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("threw: ") + e.what();
        }
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(report[1], result.data() + done, result.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return "died: " +
               (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : std::string("?")) +
               "; it said: " + result;
    }
    return result;
}

}  // namespace citydrive::testing
