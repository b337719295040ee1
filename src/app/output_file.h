#pragma once
// A file the command writes for the player: the end-of-run snapshot (--dump), a recording (--record), a
// picture (screenshot --out), a snapshot taken by a script. It is written whole or not at all: the bytes go
// to a temporary file in the same folder, every write, the flush to disk and the close are checked, and only
// then is the temporary file renamed over the target, so a full disk leaves the old file (or none), never a
// truncated one.
//
// It is never one of the player's own files: the preference store named with --prefs and the player's
// default one, each with its -wal, -shm and -journal companions, its lock file and the consent file kept
// beside it. Those are compared as files (device and inode), or by resolved path when one does not exist
// yet, never as strings, so "./x.db", a symbolic link or a hard link to the store are caught as well.
#include <string>
#include <string_view>
#include <vector>

namespace citydrive {

class OutputFile {
  public:
    /// An output at `path` for a command using the store at `storePath` (empty when preferences are kept in
    /// memory). The player's default store is guarded either way.
    OutputFile(std::string path, const std::string& storePath);

    const std::string& path() const { return path_; }

    /// Whether `path` may be written: not a folder, not a file of a store. Long runs check before they
    /// start, so the player learns of a wrong name at once; Write checks again.
    bool Check(std::string& error) const;
    /// Writes `contents` as the whole file. False, with `error` naming the file and the cause, when the file
    /// is refused or any step fails; the target is then unchanged.
    bool Write(std::string_view contents, std::string& error) const;

    /// The file `path` names, resolved (links followed as far as they lead).
    std::string Target() const;

  private:
    std::string path_;
    std::vector<std::string> guarded_;  ///< files of the stores, as named (each compared as a file)
};

}  // namespace citydrive
