#pragma once
// An output file written piece by piece, for what is too large to hold in memory first (an hour of sound).
// It keeps the promise of OutputFile: the pieces go to a temporary file beside the target, and only a
// Commit that has checked every write, the flush to disk and the close renames it into place; dropped
// without a Commit (a failure, a full disk) it leaves the target as it was. A device or a pipe is written
// in place, as OutputFile does.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace citydrive {

class OutputFile;

class OutputStream {
  public:
    /// Starts writing `output` (checked first); null with `error` naming the file and the cause.
    static std::unique_ptr<OutputStream> Open(const OutputFile& output, std::string& error);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    /// Appends `bytes`; false with `error` when the write fails (the stream is then of no further use).
    bool Append(std::string_view bytes, std::string& error);
    /// Writes `bytes` over what was appended at `offset` (a header whose sizes are known only at the end);
    /// false when the output cannot be written there (a pipe), which leaves it as it was.
    bool Overwrite(uint64_t offset, std::string_view bytes);
    /// Makes the file whole and puts it in place; false with `error` when any step fails.
    bool Commit(std::string& error);

  private:
    OutputStream(std::string name, std::string target, std::string temporary, int fd)
        : name_(std::move(name)), target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

    std::string name_;       ///< as the player gave it, for messages
    std::string target_;     ///< the resolved target
    std::string temporary_;  ///< the file written, renamed over the target; empty when written in place
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace citydrive
