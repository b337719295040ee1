#pragma once
// Stands between a developer tool that destroys stored data (the preference reset) and the data. Such a
// tool works only in a run started with the developer tools switched on (`citydrive play
// --developer-tools`, in a build that has them; the application's `developerTools`), never in a run a
// player starts, `make run` included. And it asks first: the first use shows the question and does
// nothing; only a second use within kConfirmSeconds (real time, so a pause does not stretch it) goes ahead.
#include <string>

namespace citydrive {

class Engine;

class DestructiveToolGuard {
  public:
    /// How long the question stands, real seconds.
    static constexpr float kConfirmSeconds = 5.0f;

    /// True when the tool may go ahead now; otherwise it asks `question` (log and notification line) or,
    /// with the developer tools off, says that they are off, and returns false.
    bool Allow(Engine& engine, const std::string& tool, const std::string& question);

  private:
    bool asked_ = false;
    float askedAt_ = 0.0f;
};

}  // namespace citydrive
