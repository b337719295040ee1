#pragma once
#include <memory>
#include <string>
#include <utility>

namespace citydrive {

/// Ownership of a preference store by one running game: an advisory lock (flock) on a file beside the store,
/// "PATH.lock", which also names the process that holds it. The lock goes when the holder closes it or ends,
/// however it ends, so a killed game never leaves a store locked.
///
/// A store whose lock file cannot be opened (left behind by another user, made immutable, on a read-only
/// or full disk) cannot be owned: a game on it may read it but must not write it, since another game could
/// be writing it at the same time, unlocked as well, and one of the two would lose its progress.
class StoreLock {
  public:
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    /// Takes the lock of the store at `storePath` without waiting. Null with the reason in `error` when
    /// another process (or another opening in this one) holds it: the message names the store, and the
    /// holder when it is known. Where the lock file cannot be opened an empty lock is given: `held()` is
    /// false and `note` says why; the store may then only be read.
    static std::unique_ptr<StoreLock> Acquire(const std::string& storePath, std::string& error);

    static std::string LockPathOf(const std::string& storePath) { return storePath + ".lock"; }

    bool held() const { return fd_ >= 0; }
    /// Why the lock is empty, in words that follow "the store is read-only: "; empty when it is held.
    const std::string& note() const { return note_; }

  private:
    StoreLock(int fd, std::string note) : fd_(fd), note_(std::move(note)) {}

    int fd_ = -1;
    std::string note_;
};

}  // namespace citydrive
