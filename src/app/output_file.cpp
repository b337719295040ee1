#include "app/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/output_stream.h"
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
    std::unique_ptr<OutputStream> stream = OutputStream::Open(*this, error);
    return stream && stream->Append(contents, error) && stream->Commit(error);
}

std::string OutputFile::Target() const {
    return Resolved(path_);
}

}  // namespace citydrive
