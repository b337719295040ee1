#pragma once
#include <string>

#include "engine/engine.h"

namespace citydrive {

/// The player's camera choice, top-down ("top") or chase ("chase"): kept in the preference store so it lasts
/// across runs, and handed to the application, which the 3D view follows. The C key and the settings screen
/// both set it here.
class CameraSettings {
  public:
    /// Preference key of the choice (text).
    static constexpr const char* kViewKey = "cameraView";
    static constexpr const char* kTopDown = "top";
    static constexpr const char* kChase = "chase";

    /// Reads the stored choice into the application; missing, unknown or unreadable counts as top-down.
    static void Load(Engine& engine);
    /// Applies `view` at once and stores it; anything but "chase" is top-down (a store that refuses only
    /// costs the next run the choice).
    static void SetView(Engine& engine, const std::string& view);
    static const std::string& View(Engine& engine);
    /// The other view than the present one, applied and stored.
    static void Toggle(Engine& engine);
};

}  // namespace citydrive
