/*
 * Keeps diagnostic lines in memory, stamped with the engine's frame count, and can echo them to
 * standard error. The static helpers go through WriteCurrent, which hands the line to the current
 * engine's log. Contains and Count see just the lines still held, not dropped or cleared ones.
 */
#include "engine/log.h"

#include <cstdio>

#include "engine/engine.h"

namespace citydrive {

static const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string text) {
    if (echo_ && (echoInfo_ || level != LogLevel::Info))
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    // Dropping half at once spares shifting the whole vector on each write at capacity: with 20000
    // held, 10000 go and the new line makes 10001.
    if (lines_.size() >= capacity_ && !lines_.empty())
        lines_.erase(lines_.begin(), lines_.begin() + lines_.size() / 2);
    Engine* engine = Engine::CurrentOrNull();
    ++written_;
    lines_.push_back({level, std::move(text), engine ? engine->time().frames() : 0});
}

bool Log::Contains(const std::string& fragment, LogLevel atLeast) const {
    for (const auto& line : lines_)
        if (line.level >= atLeast && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

static void WriteCurrent(LogLevel level, std::string text) {
    // Without an engine the line is printed whatever the echo settings, and is not kept.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->log().Write(level, std::move(text));
    } else {
        std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    }
}

void Log::Info(std::string text) {
    WriteCurrent(LogLevel::Info, std::move(text));
}
void Log::Warning(std::string text) {
    WriteCurrent(LogLevel::Warning, std::move(text));
}
void Log::Error(std::string text) {
    WriteCurrent(LogLevel::Error, std::move(text));
}

}  // namespace citydrive
