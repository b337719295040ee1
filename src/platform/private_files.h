#pragma once
#include <optional>
#include <string>

namespace citydrive {

// Files that hold the player's data: folders 0700, files 0600, replaced atomically.

/// Creates every missing folder above `path` with mode 0700 (existing ones are left as they are).
/// False with the cause in `error` when a folder cannot be created or a part of the path is not a folder.
bool CreatePrivateParentFolders(const std::string& path, std::string& error);

/// Replaces the file at `path` with `contents` so that a crash leaves the old or the new file, never a part:
/// a 0600 temporary file beside it, fsync'ed, renamed over it, and the folder fsync'ed.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents, std::string& error);

/// Makes a newly created or renamed entry in the folder of `path` durable (fsync of the folder).
void SyncParentFolder(const std::string& path);

/// The whole file, or nothing when it does not exist; other failures, a path that is not a plain file (a
/// FIFO, a device, a folder) and a file larger than `maxBytes` set `error`.
std::optional<std::string> ReadWholeFile(const std::string& path, size_t maxBytes, std::string& error);

/// The folder part of `path` ("." when it has none).
std::string ParentFolder(const std::string& path);

}  // namespace citydrive
