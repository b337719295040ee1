#pragma once
// Watches a long run for growth: once per interval of game time it writes one line with the frames run, the
// process's resident memory, the objects of both scenes (live and tombstones), the objects waiting to be
// destroyed, the routines running and the log lines held, and every warning or error the game logs is
// written out as it comes (the first ones in full, then counted), so a soak script can tell a steady run
// from a leaking or complaining one:
//
//   [  300.00] soak: minute 5, frames 18000, resident 61234 KiB, live objects 2410, tombstones 12,
//              pending destroys 0, routines 9, log lines 4711, warnings 0, errors 0
//
// (one line in the output).
#include <cstddef>
#include <iosfwd>

#include "app/autopilot/transcript.h"

namespace citydrive {

class GameRunner;

class SoakMonitor {
  public:
    /// Warning and error lines written out in full; later ones are only counted.
    static constexpr long long kShownProblems = 50;

    /// Lines go to `out`, one every `everySeconds` of game time; `runner` must have started.
    SoakMonitor(GameRunner& runner, std::ostream& out, double everySeconds = 60.0);

    /// Hooks the monitor into the run's frames.
    void Attach();
    /// Reads the log's new lines, and reports when an interval has passed.
    void Tick();
    /// One report line now.
    void Report();
    /// The run is over: a last report unless the last frame had one.
    void Close();

    long long warnings() const { return warnings_; }
    long long errors() const { return errors_; }

    /// Resident memory of this process, bytes (0 where it cannot be read).
    static size_t ResidentBytes();

  private:
    void ReadNewLogLines();
    double Now() const;

    GameRunner& runner_;
    Transcript out_;
    double every_;
    double nextReport_;
    long long lastReportFrame_ = -1;
    long long logSeen_ = 0;
    long long warnings_ = 0;
    long long errors_ = 0;
};

}  // namespace citydrive
