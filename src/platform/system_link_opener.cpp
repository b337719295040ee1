#include "platform/system_link_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <utility>

extern char** environ;

namespace citydrive {

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

bool SystemLinkOpener::Launch(const std::string& address, std::string& reason) {
#if defined(__EMSCRIPTEN__)
    // A page starts no programs (and has no threads to wait for them); the browser build opens its links in a
    // tab of its own (src/web).
    reason = "no program can be started from a web page";
    return false;
#else
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        reason = "cannot prepare the process";
        return false;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        reason = "cannot prepare the process";
        return false;
    }
    // The opener must not read the game's input, nor inherit signals that the game blocks or ignores.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        reason = "cannot start " + program_ + ": " + std::strerror(error);
        return false;
    }
    // The opener may live as long as the browser it starts; wait for it away from the game thread so that it
    // never stays behind as a zombie.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace citydrive
