#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace citydrive {

/// The samples of clips that name a WAV file under assets/, read once and kept (mono, at the mixer's rate)
/// for as long as this cache lives, so a voice may point into them. A file that cannot be read is noted
/// once and gives no samples (the clip's synthesised sound plays instead).
class ClipSamples {
  public:
    /// Sound files larger than this are refused unread: a minute of CD-quality stereo is 10 MiB.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    /// The samples of `file`, or null.
    const std::vector<float>* Of(const std::string& file);

  private:
    std::unique_ptr<std::vector<float>> Load(const std::string& file);
    std::map<std::string, std::unique_ptr<std::vector<float>>> files_;
};

}  // namespace citydrive
