#pragma once
// Files the player hands the program (an input script, a save record to import, a build list) are read
// whole, but never more than a stated limit: a file far larger than any real one is refused with a message
// instead of exhausting memory. Only regular files are read: a folder, a device (/dev/zero) or a pipe that
// may never be written (a FIFO) is refused before anything waits on it. Standard input, read as a stream,
// is held to the same limit.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace citydrive {

class InputFile {
  public:
    /// The whole file at `path`, or nothing with `error` saying why in words that follow the path ("is a
    /// folder, not a file", "is larger than 4 MiB", "cannot be read: No such file or directory").
    static std::optional<std::string> Read(const std::string& path, size_t maxBytes, std::string& error);
    /// The same for a stream (standard input).
    static std::optional<std::string> Read(std::istream& in, size_t maxBytes, std::string& error);

    /// "a folder", "a pipe (FIFO)", "a character device", ...: what a file of `mode` (st_mode) is.
    static const char* KindOfFile(unsigned mode);

    /// "4 MiB", "512 KiB" or "300 bytes": a limit as messages state it.
    static std::string SizeText(size_t bytes);
};

}  // namespace citydrive
