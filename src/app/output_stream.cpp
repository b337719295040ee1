#include "app/output_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/output_file.h"
#include "platform/private_files.h"

namespace citydrive {

namespace {

namespace fs = std::filesystem;

std::string Cause(int error) {
    return std::strerror(error);
}

bool WriteAll(int fd, std::string_view contents) {
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

/// A name no other writer in the folder uses: the target's, hidden, with the process id and a count.
std::string TemporaryNameFor(const fs::path& target) {
    static std::atomic<unsigned> count{0};
    return (target.parent_path() / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                                    "-" + std::to_string(count++)))
        .string();
}

}  // namespace

std::unique_ptr<OutputStream> OutputStream::Open(const OutputFile& output, std::string& error) {
    if (!output.Check(error)) return nullptr;
    const std::string& name = output.path();
    const std::string target = output.Target();
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe (/dev/stdout, a FIFO) has nothing to rename over: it is written in place. It is
        // opened without waiting, as a FIFO that nothing reads would hold the run for ever; one with a
        // reader is then written as a pipe is, waiting for the reader as it goes.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) {
            const int cause = errno;
            error = cause == ENXIO ? name + ": is a pipe (FIFO) that nothing reads; name a regular file"
                                   : name + ": cannot open it for writing: " + Cause(cause);
            return nullptr;
        }
        if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        return std::unique_ptr<OutputStream>(new OutputStream(name, target, {}, fd));
    }
    // Renaming would replace a file the player may not write; refuse as writing it in place would.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = name + ": cannot write the file: " + Cause(errno);
        return nullptr;
    }
    std::string temporary = TemporaryNameFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = name + ": cannot create a file in its folder: " + Cause(errno);
        return nullptr;
    }
    // A file written again keeps the permissions the player gave it.
    if (exists && ::fchmod(fd, info.st_mode & 07777) != 0) {
        error = name + ": cannot write the file: " + Cause(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<OutputStream>(new OutputStream(name, target, std::move(temporary), fd));
}

OutputStream::~OutputStream() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputStream::Append(std::string_view bytes, std::string& error) {
    if (failed_ || fd_ < 0) {
        error = name_ + ": cannot write the file: an earlier write failed";
        return false;
    }
    if (WriteAll(fd_, bytes)) return true;
    failed_ = true;
    error = name_ + ": cannot write the file: " + Cause(errno);
    return false;
}

bool OutputStream::Overwrite(uint64_t offset, std::string_view bytes) {
    if (failed_ || fd_ < 0) return false;
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + written, bytes.size() - written,
                                   static_cast<off_t>(offset + written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

bool OutputStream::Commit(std::string& error) {
    if (failed_ || fd_ < 0) {
        error = name_ + ": cannot write the file: an earlier write failed";
        return false;
    }
    bool ok = temporary_.empty() || ::fsync(fd_) == 0;
    int cause = errno;
    if (::close(fd_) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    fd_ = -1;
    if (ok && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        failed_ = true;
        error = name_ + ": cannot write the file: " + Cause(cause);
        return false;
    }
    if (!temporary_.empty()) {
        temporary_.clear();
        SyncParentFolder(target_);
    }
    return true;
}

}  // namespace citydrive
