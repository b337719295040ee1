/*
 * Takes and releases the advisory lock that keeps two games off one store. Acquire makes the
 * folder, opens the lock file, tries flock once without waiting and then writes its process id
 * into the file. It ends in one of three ways: a held lock, an empty lock carrying a note, or null
 * with the error filled in.
 */
#include "platform/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/lock_holder.h"
#include "platform/private_files.h"

namespace citydrive {
namespace {

int OpenLockFile(const std::string& lockPath) {
    int fd;
    do {
        // O_CLOEXEC keeps started programs from inheriting the descriptor; an inherited copy would
        // hold the flock after this game had closed its own. With O_NOFOLLOW a symbolic link at
        // this path fails to open.
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool TryLock(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace

// Closing the descriptor releases the flock. The lock file itself stays on disk for the next
// opening.
StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::unique_ptr<StoreLock> StoreLock::Acquire(const std::string& storePath, std::string& error) {
    const std::string lockPath = LockPathOf(storePath);
    // The store's own folder may not be there yet on a first run; the store makes it the same way.
    if (std::string folderError; !CreatePrivateParentFolders(lockPath, folderError)) {
        error = "preference store '" + storePath + "': " + folderError;
        return nullptr;
    }
    const int fd = OpenLockFile(lockPath);
    if (fd < 0) {
        // Copied at once, since the string building below may change errno.
        const int cause = errno;
        if (cause == EROFS || cause == EACCES || cause == EPERM || cause == ENOSPC || cause == EDQUOT) {
            return std::unique_ptr<StoreLock>(new StoreLock(
                -1, "it cannot be locked, as its lock file '" + lockPath + "' cannot be opened (" +
                        std::strerror(cause) + "), and unlocked another game could be writing it too"));
        }
        error = "preference store '" + storePath + "': cannot open its lock file '" + lockPath +
                "': " + std::strerror(cause);
        return nullptr;
    }
    if (!TryLock(fd)) {
        const int cause = errno;
        if (cause == EWOULDBLOCK) {
            error = "preference store '" + storePath +
                    "' is in use by another game: " + LockHolder::Describe(fd) +
                    "; close that game first, or give this one another store with --prefs";
        } else {
            error = "preference store '" + storePath + "': cannot lock '" + lockPath +
                    "': " + std::strerror(cause);
        }
        ::close(fd);
        return nullptr;
    }
    // Tells a refused second game who holds the store. A failure here costs only that description.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first because pwrite replaces only the bytes it covers: "99\n" over "12345\n" would
    // leave "99\n45\n".
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<StoreLock>(new StoreLock(fd, {}));
}

}  // namespace citydrive
