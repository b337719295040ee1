#pragma once
#include <fmt/format.h>

#include <string>
#include <vector>

namespace citydrive {

enum class LogLevel { Info, Warning, Error };

/// One diagnostic line as the game wrote it.
struct LogLine {
    LogLevel level = LogLevel::Info;  ///< severity
    std::string text;                 ///< the line, without a level prefix
    int frame = 0;                    ///< engine frame count when written
};

/// The engine's log. Lines are kept (tests and the end-of-run snapshot read them back) and, when echo is on,
/// written to standard error. The static helpers write to the current engine's log, or only echo when there
/// is no engine.
class Log {
  public:
    void Write(LogLevel level, std::string text);
    const std::vector<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    /// True when some line at `level` or above contains `fragment`.
    bool Contains(const std::string& fragment, LogLevel atLeast = LogLevel::Info) const;
    int Count(LogLevel level) const;
    /// Lines written since the log began, the dropped ones included (the newest of them are `lines()`'s
    /// last).
    long long written() const { return written_; }
    void SetEcho(bool echo) { echo_ = echo; }
    /// Whether echo includes info lines; warnings and errors are echoed whenever echo is on. Default true.
    void SetEchoInfo(bool echoInfo) { echoInfo_ = echoInfo; }
    /// Keep at most this many lines; older ones are dropped so a long soak run stays bounded.
    void SetCapacity(size_t lines) { capacity_ = lines; }

    static void Info(std::string text);
    static void Warning(std::string text);
    static void Error(std::string text);
    template <typename... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

  private:
    std::vector<LogLine> lines_;
    size_t capacity_ = 20000;
    long long written_ = 0;
    bool echo_ = false;
    bool echoInfo_ = true;
};

}  // namespace citydrive
