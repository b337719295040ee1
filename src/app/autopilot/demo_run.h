#pragma once
#include <iosfwd>

namespace citydrive {

struct RunOptions;

/// `citydrive demo`: the autopilot plays from the run's preference store (fresh or not) through the splash,
/// every mission kind, a gift and the showroom, headless as fast as it can or in a window at `speed`.
/// The transcript goes to `out`, the run's own messages to `err`. Returns 0 only when every kind was
/// finished and paid (and the rest of the autopilot's plan went through), 1 otherwise.
/// With `demoMinutes` the autopilot plays round after round until that much game time has passed, and a
/// soak line (memory, objects, log) is written every game minute.
int RunDemo(RunOptions options, std::ostream& out, std::ostream& err);

}  // namespace citydrive
