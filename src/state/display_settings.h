#pragma once
#include "engine/engine.h"

namespace citydrive {

/// The player's full-screen choice: kept in the preference store so it lasts across runs, and handed to the
/// application, which the window follows. F11 and the settings screen both set it here.
class DisplaySettings {
  public:
    /// Preference key of the choice (int, 1 for full screen).
    static constexpr const char* kFullScreenKey = "FullScreen";

    /// Reads the stored choice into the application; missing or unreadable counts as a window.
    static void Load(Engine& engine);
    /// Applies `on` at once and stores it (a store that refuses only costs the next run the choice).
    static void SetFullScreen(Engine& engine, bool on);
    static bool FullScreen(Engine& engine);
};

}  // namespace citydrive
