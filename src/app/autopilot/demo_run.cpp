#include "app/autopilot/demo_run.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/soak_monitor.h"
#include "app/game_runner.h"
#include "app/play_window.h"
#include "app/run_options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/simulated_ads_package.h"

namespace citydrive {

namespace {

/// The game's last warnings and errors shown after a failed run (its info lines are per-frame chatter, such
/// as a lift's, that would bury them).
constexpr size_t kLogTail = 15;

/// What the game warned of last, then why the run failed: the last lines say why.
void PrintFailure(Engine& engine, const Autopilot& autopilot, std::ostream& err) {
    const auto& lines = engine.log().lines();
    std::vector<const LogLine*> notable;
    for (auto it = lines.rbegin(); it != lines.rend() && notable.size() < kLogTail; ++it)
        if (it->level != LogLevel::Info) notable.push_back(&*it);
    if (!notable.empty()) {
        err << "citydrive: the game's last warnings and errors:\n";
        for (auto it = notable.rbegin(); it != notable.rend(); ++it) err << "  " << (*it)->text << "\n";
    }
    if (autopilot.failureReasons().empty()) err << "citydrive: demo failed\n";
    for (const std::string& reason : autopilot.failureReasons())
        err << "citydrive: demo failed: " << reason << "\n";
}

}  // namespace

int RunDemo(RunOptions options, std::ostream& out, std::ostream& err) {
    // The transcript is the demo's output; the game's own log stays in the run (and is shown on failure).
    options.echoLog = false;
    // The autopilot taps gift and link buttons: their addresses are logged, never opened, in a window too.
    options.autopilot = true;
    options.scriptPath.clear();
    // The runner's own length limit is only a backstop: the autopilot ends the run within its budget.
    const double loopSeconds = options.demoMinutes * 60.0;
    options.seconds = (loopSeconds > 0.0 ? loopSeconds : Autopilot::kDefaultBudget) + 60.0;
    std::string error;
    if (!options.headless && !WindowCanOpen(error)) {
        err << "citydrive: no display to open a window on (" << error
            << "); try `citydrive demo --headless`\n";
        return 1;
    }
    GameRunner runner(options, err);
    if (!runner.Start(error)) {
        err << "citydrive: " << error << "\n";
        return 1;
    }
    // Videos are watched to the end at once: the autopilot is a patient viewer.
    runner.services().ads->SetAutoWatch(true);
    Autopilot autopilot(runner, out);
    autopilot.Attach();
    std::optional<SoakMonitor> monitor;
    if (loopSeconds > 0.0) {
        autopilot.LoopUntil(loopSeconds);
        monitor.emplace(runner, out);
        monitor->Attach();
    }
    const int code = options.headless ? runner.RunHeadless() : RunInWindow(runner, err);
    if (monitor) monitor->Close();
    if (code != 0) return code;
    if (!autopilot.finished()) {
        out << "demo stopped before the autopilot was done\n";
        return 1;
    }
    if (!autopilot.succeeded()) {
        PrintFailure(runner.engine(), autopilot, err);
        return 1;
    }
    return 0;
}

}  // namespace citydrive
