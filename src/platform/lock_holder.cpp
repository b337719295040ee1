#include "platform/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/input_file.h"

namespace citydrive {

namespace {

/// Far more than the table of a busy machine; what lies beyond is not read.
constexpr size_t kMaxLockTableBytes = 4u << 20;

std::string CommandNameOf(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

pid_t LockHolder::FromLockTable(const std::string& locks, dev_t device, ino_t inode) {
    // A line: "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a blocked request adds "->" after the
    // number, and is not a holder.
    std::istringstream lines(locks);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string number, kind, mode, access, where;
        long long pid = 0;
        if (!(words >> number >> kind)) continue;
        if (kind == "->") continue;
        if (!(words >> mode >> access >> pid >> where)) continue;
        // major() and minor() are macros in some C libraries (musl's, the browser build's), so unqualified.
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long node = 0;
        if (std::sscanf(where.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &node) != 3) continue;
        if (deviceMajor != major(device) || deviceMinor != minor(device) ||
            node != static_cast<unsigned long long>(inode))
            continue;
        if (pid > 0) return static_cast<pid_t>(pid);
    }
    return 0;
}

std::string LockHolder::Describe(int fd) {
    struct stat info {};
    std::string why;
    const std::optional<std::string> table =
        ::fstat(fd, &info) == 0 ? InputFile::Read("/proc/locks", kMaxLockTableBytes, why) : std::nullopt;
    const pid_t pid = table ? FromLockTable(*table, info.st_dev, info.st_ino) : 0;
    if (pid <= 0) return "another process (which one cannot be known from here)";
    const std::string name = CommandNameOf(pid);
    return "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
}

}  // namespace citydrive
