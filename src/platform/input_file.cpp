/*
 * Reads a whole file or stream into a string, refusing anything over the caller's byte limit. The
 * path overload opens the file, checks its kind and size on the open descriptor, then reads to the
 * end; the stream overload can only count as it goes. Failures give an empty optional with the
 * reason in `error`.
 */
#include "platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

namespace citydrive {

namespace {

std::string TooLarge(size_t maxBytes) {
    return "is larger than " + InputFile::SizeText(maxBytes);
}

/// Closes the descriptor when the read ends, whichever way it ends.
class OpenFile {
  public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor number twice, the second time perhaps hitting a file
    // opened since.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

const char* InputFile::KindOfFile(unsigned mode) {
    // The permission bits are masked off first: 0100644 & S_IFMT leaves 0100000, which is S_IFREG.
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a pipe (FIFO)";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        default:
            return "not a regular file";
    }
}

std::optional<std::string> InputFile::Read(const std::string& path, size_t maxBytes, std::string& error) {
    // Opened without blocking: a FIFO with no writer would otherwise hold the program before anything could
    // be said. Nothing but a regular file is read.
    const int opened = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    const OpenFile file(opened);
    struct stat info {};
    // Asks about the open descriptor, not the path, so the checks below hold for the very file
    // that is read even if the path is replaced meanwhile.
    if (::fstat(file.fd(), &info) != 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = std::string("is ") + KindOfFile(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    // Refuses a large file before reading any of it. Files under /proc commonly report size 0 and
    // pass here, so the count in the loop limits them.
    if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        return std::nullopt;
    }
    // A file that grows while it is read is still held to the limit.
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        if (contents.size() + static_cast<size_t>(n) > maxBytes) {
            error = TooLarge(maxBytes);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
    return contents;
}

std::optional<std::string> InputFile::Read(std::istream& in, size_t maxBytes, std::string& error) {
    std::string contents;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last block usually comes up short and sets eofbit and failbit, yet gcount() still
        // tells how many bytes arrived.
        const size_t n = static_cast<size_t>(in.gcount());
        if (contents.size() + n > maxBytes) {
            error = TooLarge(maxBytes);
            return std::nullopt;
        }
        contents.append(buffer, n);
    }
    // An ordinary end sets failbit too, so only badbit counts as a read error.
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return contents;
}

std::string InputFile::SizeText(size_t bytes) {
    // A unit is used only when it divides evenly, so no figure is rounded: 1572864 gives "1536
    // KiB", 1536 gives "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace citydrive
