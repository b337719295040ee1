/*
 * Moves the full-screen choice between the preference store, where it is an integer, and the
 * application's flag, which FullScreen reads back without touching the store.
 */
#include "state/display_settings.h"

#include "engine/log.h"
#include "platform/application.h"
#include "platform/preference_store.h"

namespace citydrive {

void DisplaySettings::Load(Engine& engine) {
    try {
        PreferenceStore& store = engine.services().preferences();
        const int32_t stored = store.HasKey(kFullScreenKey) ? store.GetInt(kFullScreenKey, 0) : 0;
        // Another number, such as 2, is only logged: the comparison below makes it a window, and
        // the stored value stays until the next SetFullScreen.
        if (stored != 0 && stored != 1) {
            Log::Warningf(
                "Preference \"{}\" holds {}, which is neither 0 (a window) nor 1 (full screen); the "
                "game opens in a window",
                kFullScreenKey, stored);
        }
        engine.services().application().fullScreen = stored == 1;
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The full-screen choice could not be read; the game opens in a window: {}", e.what());
    }
}

bool DisplaySettings::FullScreen(Engine& engine) {
    return engine.services().application().fullScreen;
}

void DisplaySettings::SetFullScreen(Engine& engine, bool on) {
    // Set before the store is tried, so a failed write still leaves the choice in force for this
    // run.
    engine.services().application().fullScreen = on;
    try {
        engine.services().preferences().SetInt(kFullScreenKey, on ? 1 : 0);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The full-screen choice could not be kept for the next run: {}", e.what());
    }
}

}  // namespace citydrive
