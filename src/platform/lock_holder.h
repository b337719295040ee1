#pragma once
// Who holds the lock of a store, for the message that refuses a second game. The holder writes its process
// number into the lock file, but that number is only a claim: a process of another container (another pid
// namespace) writes its own number, which names some unrelated process here. The kernel's table of locks
// (/proc/locks) says which process of ours holds a lock on the file; the holder is named only when that
// table confirms it.
#include <sys/types.h>

#include <string>

namespace citydrive {

class LockHolder {
  public:
    /// "process 1234 (citydrive)" when the kernel's table shows a process it can name here holding a lock on
    /// the open file `fd`, else "another process (which one cannot be known from here)".
    static std::string Describe(int fd);

    /// The process that `locks` (the text of /proc/locks) shows holding a lock on the file with device
    /// `device` and inode `inode`; 0 when it shows none, or only processes it cannot name (number 0 or -1).
    static pid_t FromLockTable(const std::string& locks, dev_t device, ino_t inode);
};

}  // namespace citydrive
