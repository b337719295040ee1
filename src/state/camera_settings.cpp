/*
 * Reduces the camera choice to one of two constants before it reaches the application or the
 * preference store. The application's copy is what View and Toggle read while the game runs; the
 * store is read only by Load.
 */
#include "state/camera_settings.h"

#include "engine/log.h"
#include "platform/application.h"
#include "platform/preference_store.h"

namespace citydrive {

namespace {

// The match is exact, so "Chase" or an empty text gives top-down.
const char* Known(const std::string& view) {
    return view == CameraSettings::kChase ? CameraSettings::kChase : CameraSettings::kTopDown;
}

}  // namespace

void CameraSettings::Load(Engine& engine) {
    try {
        PreferenceStore& store = engine.services().preferences();
        engine.services().application().cameraView = Known(store.GetString(kViewKey, kTopDown));
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The camera view could not be read; the view is top-down: {}", e.what());
    }
}

const std::string& CameraSettings::View(Engine& engine) {
    return engine.services().application().cameraView;
}

void CameraSettings::SetView(Engine& engine, const std::string& view) {
    // `view` may refer to the application's own string, which the next line overwrites; `kept`
    // points at a constant and stays valid for the store.
    const char* kept = Known(view);
    engine.services().application().cameraView = kept;
    try {
        engine.services().preferences().SetString(kViewKey, kept);
    } catch (const PreferenceStoreError& e) {
        Log::Warningf("The camera view could not be kept for the next run: {}", e.what());
    }
}

void CameraSettings::Toggle(Engine& engine) {
    SetView(engine, View(engine) == kChase ? kTopDown : kChase);
}

}  // namespace citydrive
