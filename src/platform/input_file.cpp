/*
 * Reads a path or a stream whole into a string under a byte limit. Both readers gather chunks of
 * up to 64 KiB and test the limit before appending, so the string never grows past maxBytes.
 * `error` is written only on failure, so success shows in the returned optional, not in the text.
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

}  // namespace

std::optional<std::string> InputFile::Read(const std::string& path, size_t maxBytes, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // `info` starts zeroed, so when fstat itself fails this test is false and the errno text
        // is used.
        error = S_ISDIR(info.st_mode) ? "is a folder, not a file"
                                      : std::string("cannot be read: ") + std::strerror(errno);
        ::close(fd);
        return std::nullopt;
    }
    // Regular files say their size up front; devices and pipes are read until the limit is passed.
    if (S_ISREG(info.st_mode) && static_cast<uintmax_t>(info.st_size) > maxBytes) {
        error = TooLarge(maxBytes);
        ::close(fd);
        return std::nullopt;
    }
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // Needed for regular files too, as one can grow after fstat. Exactly maxBytes still
        // passes.
        if (contents.size() + static_cast<size_t>(n) > maxBytes) {
            error = TooLarge(maxBytes);
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return contents;
}

std::optional<std::string> InputFile::Read(std::istream& in, size_t maxBytes, std::string& error) {
    std::string contents;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last, short read puts the stream in a failed state, yet gcount still counts its
        // bytes, so they are appended before the loop ends.
        const size_t n = static_cast<size_t>(in.gcount());
        if (contents.size() + n > maxBytes) {
            error = TooLarge(maxBytes);
            return std::nullopt;
        }
        contents.append(buffer, n);
    }
    // Reaching the end sets only eof and fail; bad means a real read error.
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return contents;
}

std::string InputFile::SizeText(size_t bytes) {
    // Only whole multiples use a bigger unit: 1572864 gives "1536 KiB", 1500 gives "1500 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace citydrive
