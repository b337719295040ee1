#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/preference_store.h"
#include "platform/private_files.h"
#include "platform/simulated_ads_package.h"
#include "platform/sqlite_preference_store.h"
#include "platform/store_lock.h"

namespace citydrive {

namespace {

namespace fs = std::filesystem;

/// Companions SQLite keeps beside a database: the write-ahead log, its shared-memory index, and the
/// rollback journal of the older journal mode.
constexpr const char* kStoreCompanions[] = {"", "-wal", "-shm", "-journal"};

std::string Resolved(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return fs::path(path).lexically_normal().string();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return Resolved(a) == Resolved(b);
}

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

OutputFile::OutputFile(std::string path, const std::string& storePath) : path_(std::move(path)) {
    std::vector<std::string> stores;
    if (!storePath.empty()) stores.push_back(storePath);
    try {
        stores.push_back(SqlitePreferenceStore::DefaultPath());
    } catch (const PreferenceStoreError&) {
        // No home folder: there is no default store to overwrite.
    }
    for (const std::string& store : stores) {
        for (const char* companion : kStoreCompanions) guarded_.push_back(store + companion);
        guarded_.push_back(SimulatedAdsPackage::ConsentPathNextTo(store));
        // Replaced by a rename, the lock file would become a new file that a second game locks afresh.
        guarded_.push_back(StoreLock::LockPathOf(store));
    }
}

bool OutputFile::Check(std::string& error) const {
    if (path_.find_first_not_of(" \t\r\n") == std::string::npos) {
        error = "an output file needs a name (got \"" + path_ + "\")";
        return false;
    }
    struct stat info {};
    if (::stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error = path_ + ": is a folder; name a file to write";
        return false;
    }
    // A folder that is not there fails only the write at the end; say so before a long run instead.
    const fs::path folder = fs::path(Resolved(path_)).parent_path();
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = path_ + ": its folder " + folder.string() + " does not exist";
        return false;
    }
    for (const std::string& guarded : guarded_) {
        if (!SameFile(path_, guarded)) continue;
        error = path_ + ": is one of the preference store's files (" + guarded +
                "); writing it would destroy the saved game, so name another file";
        return false;
    }
    return true;
}

bool OutputFile::Write(std::string_view contents, std::string& error) const {
    if (!Check(error)) return false;
    const fs::path target = Resolved(path_);
    struct stat info {};
    const bool exists = ::stat(target.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) return WriteInPlace(target.string(), contents, error);
    // Renaming would replace a file the player may not write; refuse as writing it in place would.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = path_ + ": cannot write the file: " + Cause(errno);
        return false;
    }

    const std::string temporary = TemporaryNameFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = path_ + ": cannot create a file in its folder: " + Cause(errno);
        return false;
    }
    // A file written again keeps the permissions the player gave it.
    bool ok = !exists || ::fchmod(fd, info.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, contents) && ::fsync(fd) == 0;
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        error = path_ + ": cannot write the file: " + Cause(cause);
        return false;
    }
    SyncParentFolder(target.string());
    return true;
}

bool OutputFile::WriteInPlace(const std::string& target, std::string_view contents,
                              std::string& error) const {
    // Opened without waiting: a FIFO that nothing reads would hold the run for ever at its very end. One
    // with a reader is written as a pipe is, waiting for the reader as it goes.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int cause = errno;
        error = cause == ENXIO ? path_ + ": is a pipe (FIFO) that nothing reads; name a regular file"
                               : path_ + ": cannot open it for writing: " + Cause(cause);
        return false;
    }
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    bool ok = WriteAll(fd, contents);
    int cause = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        error = path_ + ": cannot write the file: " + Cause(cause);
        return false;
    }
    return true;
}

}  // namespace citydrive
