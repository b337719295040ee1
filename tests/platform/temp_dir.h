/*
 * Gives a test its own scratch folder on disk, plus helpers that write, read and check the mode of
 * files by path.
 */
#pragma once
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace citydrive::testing {

/// A fresh folder for one test, removed with everything in it (whatever its modes) when the test ends.
class TempDir {
  public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; mkdtemp then overwrites the X's in this buffer with the
        // real name.
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/citydrive-platform-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code error;
        ::chmod(path_.c_str(), 0700);
        // Each folder is opened up before the iterator steps into it, so one left at mode 0000 can
        // still be emptied.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline unsigned FileMode(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    // Drops the file type bits: 0100644 gives 0644.
    return info.st_mode & 07777;
}

}  // namespace citydrive::testing
