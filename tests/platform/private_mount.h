#pragma once
// A small file system of the test's own, to see the store on a full disk or a read-only mount as the player
// would. It lives in a child process with a mount namespace of its own: nothing of it reaches the machine,
// and it is gone when the child ends, however it ends.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "platform/child_process.h"
#include "platform/temp_dir.h"

namespace citydrive::testing {

/// Runs `body` in a child process on a tmpfs of `bytes` mounted at `folder` (made if missing). The result is
/// what `body` returned (empty: all well), "died: ..." when the child did not end normally, or nothing when
/// this machine allows no private mounts (the caller skips).
inline std::optional<std::string> InPrivateMount(const std::string& folder, size_t bytes,
                                                 const std::function<std::string()>& body) {
    ::mkdir(folder.c_str(), 0700);
    const std::string noMount = "\x01";
    const std::string result = InChildProcess([&]() -> std::string {
        const std::string size = "size=" + std::to_string(bytes) + ",mode=0700";
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            return noMount;
        }
        return body();
    });
    if (result == noMount) return std::nullopt;
    return result;
}

/// Runs `body` with a fresh folder holding a private tmpfs of `bytes` and expects it to report nothing; skips
/// the test where this machine allows no private mounts.
inline void ExpectAllWellInPrivateMount(size_t bytes,
                                        const std::function<std::string(const std::string&)>& body) {
    TempDir dir;
    const std::string folder = dir / "disk";
    const std::optional<std::string> result = InPrivateMount(folder, bytes, [&] { return body(folder); });
    if (!result) GTEST_SKIP() << "no private mounts on this machine";
    EXPECT_EQ(*result, "");
}

/// Fills the file system of `folder` with a file named "filler" until about `keepFree` bytes are left.
inline void FillLeaving(const std::string& folder, size_t keepFree) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return;
    const size_t available = static_cast<size_t>(info.f_bavail) * info.f_frsize;
    if (available <= keepFree) return;
    std::FILE* filler = std::fopen((folder + "/filler").c_str(), "wb");
    if (filler == nullptr) return;
    const std::string block(4096, '\0');
    for (size_t left = available - keepFree; left > 0;) {
        const size_t chunk = left < block.size() ? left : block.size();
        if (std::fwrite(block.data(), 1, chunk, filler) != chunk) break;
        left -= chunk;
    }
    std::fclose(filler);
}

/// Makes the mount at `folder` read-only (the child's own mount; root cannot write past it either).
inline bool MakeReadOnly(const std::string& folder) {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

/// Gathers what went wrong in a child, where test assertions cannot report.
class Findings {
  public:
    void Expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace citydrive::testing
