/*
 * Samples a running game through a per-frame callback and turns what it finds into transcript
 * lines. Tick, hooked up by Attach, takes in new log lines and then writes a report once the next
 * due time is reached. Tick and Report both go through ReadNewLogLines, which moves a shared mark
 * along the log's running total, so no line is counted twice. Time is derived from the frame
 * count, not from a wall clock.
 */
#include "app/autopilot/soak_monitor.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

#include "app/front_end_pump.h"
#include "app/game_runner.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace citydrive {

SoakMonitor::SoakMonitor(GameRunner& runner, std::ostream& out, double everySeconds)
    : runner_(runner), out_(out), every_(everySeconds), nextReport_(everySeconds) {
    // Starts the mark at the current total, so lines logged before this point stay out of the
    // counts.
    logSeen_ = runner_.engine().log().written();
}

void SoakMonitor::Attach() {
    GameObject& object = runner_.engine().persistentScene().CreateObject("SoakMonitor");
    object.AddComponent<FrontEndPump>().onUpdate = [this] { Tick(); };
}

double SoakMonitor::Now() const {
    return static_cast<double>(runner_.framesRun()) * GameRunner::kFrameSeconds;
}

size_t SoakMonitor::ResidentBytes() {
    // statm: total and resident size in pages.
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr) return 0;
    unsigned long long total = 0, resident = 0;
    const int read = std::fscanf(file, "%llu %llu", &total, &resident);
    std::fclose(file);
    if (read != 2) return 0;
    return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

void SoakMonitor::ReadNewLogLines() {
    const Log& log = runner_.engine().log();
    const long long written = log.written();
    const auto& lines = log.lines();
    // Only the newest lines are still held when more came since the last look than the log keeps.
    const auto fresh = static_cast<size_t>(std::min<long long>(written - logSeen_, lines.size()));
    // With 5000 written and 4990 seen, fresh is 10 and the loop covers the last ten lines held.
    logSeen_ = written;
    for (size_t i = lines.size() - fresh; i < lines.size(); ++i) {
        const LogLine& line = lines[i];
        if (line.level == LogLevel::Info) continue;
        long long& count = line.level == LogLevel::Warning ? warnings_ : errors_;
        // Tested before the count goes up: the 50th problem sees a sum of 49 and is still written,
        // the 51st is not.
        if (warnings_ + errors_ < kShownProblems)
            out_.Line(Now(), line.level == LogLevel::Warning ? "log warning" : "log error", line.text);
        ++count;
    }
}

void SoakMonitor::Tick() {
    ReadNewLogLines();
    // The slack absorbs rounding in frames times frame length, which could otherwise push a due
    // report one frame later.
    if (Now() + 1e-6 < nextReport_) return;
    Report();
    while (nextReport_ <= Now() + 1e-6) nextReport_ += every_;
}

// A gap of one frame counts as reported. As lastReportFrame_ starts at -1, a run of 0 frames
// writes nothing here.
void SoakMonitor::Close() {
    // The frame that ended the run has reported already when the run ended on a whole interval.
    if (runner_.framesRun() - lastReportFrame_ > 1) Report();
}

void SoakMonitor::Report() {
    ReadNewLogLines();
    lastReportFrame_ = runner_.framesRun();
    Engine& engine = runner_.engine();
    size_t objects = 0, live = 0;
    for (const Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        objects += scene->objectCount();
        live += scene->liveObjectCount();
    }
    out_.Line(Now(), "soak",
              fmt::format("minute {:.0f}, frames {}, resident {} KiB, live objects {}, tombstones {}, "
                          "pending destroys {}, routines {}, log lines {}, warnings {}, errors {}",
                          std::floor(Now() / 60.0 + 1e-6), runner_.framesRun(), ResidentBytes() / 1024, live,
                          objects - live, engine.pendingDestroyCount(), engine.routineCount(),
                          engine.log().lines().size(), warnings_, errors_));
}

}  // namespace citydrive
