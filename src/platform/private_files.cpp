/*
 * Replaces and reads small files under private permissions. A replacement creates the missing
 * folders, fills a temporary file beside the target, flushes it, renames it over the target and
 * then flushes the folder, in that order. Reading accepts regular files only and stops at a size
 * limit.
 */
#include "platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace citydrive {
namespace {

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// write() may take only part of the data, so each pass resumes at the offset reached: if 4096 of
// 10000 bytes are taken, the next call offers the remaining 5904. Empty contents succeed without a
// call.
bool WriteAll(int fd, const std::string& contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// "prefs.db" gives ".", "/prefs.db" gives "/" and "data/prefs.db" gives "data".
std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool CreatePrivateParentFolders(const std::string& path, std::string& error) {
    // The search starts at index 1 to skip the root's slash, and the part after the last slash is
    // never created: "/a/b/c" makes "/a", then "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // A doubled slash yields the folder of the previous pass again, with a slash at its end.
        if (folder.back() == '/') continue;
        if (::mkdir(folder.c_str(), 0700) == 0) continue;
        const int cause = errno;
        struct stat info {};
        // An existing folder, or a symbolic link to one, is accepted. Otherwise EEXIST is reported
        // as ENOTDIR, which names the real obstacle.
        if (cause == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        error = "cannot create the folder '" + folder + "': " + ErrnoText(cause == EEXIST ? ENOTDIR : cause);
        return false;
    }
    return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents, std::string& error) {
    if (!CreatePrivateParentFolders(path, error)) return false;
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create '" + temporary + "': " + ErrnoText(errno);
        return false;
    }
    // The mode given to open applies only to a new file, so fchmod also narrows a leftover
    // temporary. fsync must come before the rename, or a crash could leave the final name on
    // incomplete data.
    const bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    // Saved here because close() may overwrite errno.
    const int cause = errno;
    if (::close(fd) != 0 || !written) {
        error = "cannot write '" + temporary + "': " + ErrnoText(written ? errno : cause);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace '" + path + "': " + ErrnoText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the folder entry is on disk.
    SyncParentFolder(path);
    return true;
}

void SyncParentFolder(const std::string& path) {
    const int folder = ::open(ParentFolder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string& error) {
    // Not blocking: a FIFO put in the file's place would otherwise hold the caller until someone writes it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file leaves `error` untouched, so a caller that passes it in empty can tell
        // absence from failure, as SimulatedAdsPackage::LoadConsent does.
        if (errno != ENOENT) error = "cannot open '" + path + "': " + ErrnoText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "'" + path + "' is not a plain file";
        ::close(fd);
        return std::nullopt;
    }
    const std::string tooLarge = "'" + path + "' is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        error = tooLarge;
        ::close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read '" + path + "': " + ErrnoText(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // A file that grows while it is read is held to the limit all the same.
        if (contents.size() + static_cast<size_t>(n) > maxBytes) {
            error = tooLarge;
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return contents;
}

}  // namespace citydrive
