#include "app/render3d/gl_frame_painter.h"

#include <time.h>

#include "app/overlay_layout.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/models/camera.h"
#include "kit/vehicle_driving.h"
#include "platform/application.h"
#include "platform/preference_store.h"
#include "state/day_clock.h"
#include "state/save_manager.h"

namespace citydrive {

namespace {

/// CPU time this thread has used, microseconds: the renderer's own work, whatever else the machine runs.
double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

}  // namespace

float CurrentViewDistance() {
    const SaveManager* save = SaveManager::Instance;
    const float d = save ? save->state.cameraViewDistance : 350.0f;
    return std::isfinite(d) && d > 0 ? d : 350.0f;
}

bool GlFramePainter::Init(std::string& error) {
    if (!world_.Init(error)) return false;
    return overlay_.Init(error);
}

// The view is a comfort: a store that cannot read or keep it costs the choice, never the game.
void GlFramePainter::LoadView(const PreferenceStore& preferences) {
    try {
        rig_.SetView(CameraViewFromName(preferences.GetString(CameraRig::kPreferenceKey, "top")));
    } catch (const PreferenceStoreError& error) {
        Log::Warningf("The camera view could not be read: {}", error.what());
    }
}

void GlFramePainter::ToggleView(PreferenceStore& preferences) {
    rig_.SetView(rig_.view() == CameraView::Chase ? CameraView::TopDown : CameraView::Chase);
    try {
        preferences.SetString(CameraRig::kPreferenceKey, CameraViewName(rig_.view()));
    } catch (const PreferenceStoreError& error) {
        Log::Warningf("The camera view could not be saved: {}", error.what());
    }
}

float GlFramePainter::HourNow(Engine& engine) {
    if (hourOverride_) return *hourOverride_;
    // The settings screen may fix the hour while the game runs; a look at the store every second is enough.
    if (hourReadCountdown_-- <= 0) {
        std::string problem;
        playersHour_ = DayClock::FixedHour(engine.services().preferences(), &problem);
        if (!problem.empty() && !hourWarned_) Log::Warningf("{}", problem);
        hourWarned_ = hourWarned_ || !problem.empty();
        hourReadCountdown_ = 60;
    }
    return DayClock::Hour(playersHour_, engine.time().elapsed());
}

ViewMatrices GlFramePainter::PrepareWorld(Engine& engine, const GameObject* player, int width, int height,
                                          float dt) {
    const double start = ThreadCpuMicros();
    reader_.Read(engine, scene_);
    scene_.hour = HourNow(engine);
    const auto* driving = player ? player->GetComponent<VehicleDriving>() : nullptr;
    const float speed = driving ? driving->currentSpeed : 0.0f;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const ViewMatrices view = rig_.Update(Camera::Main(), speed, CurrentViewDistance(), aspect, dt);
    world_.Prepare(scene_, view);
    const Application& app = engine.services().application();
    world_.SetRenderScale(app.RenderScaleX(), app.RenderScaleY());
    worldCpuMicros_ = ThreadCpuMicros() - start;
    return view;
}

void GlFramePainter::PaintWorld(Engine& engine, const GameObject* player, int width, int height,
                                GLuint target, float dt) {
    world_.Draw(PrepareWorld(engine, player, width, height, dt), width, height, target);
    world_.Resolve(width, height, target);
}

void GlFramePainter::Paint(Engine& engine, const OverlayState& overlays, const GameObject* player, int width,
                           int height, GLuint target, float dt) {
    const ViewMatrices view = PrepareWorld(engine, player, width, height, dt);
    // The 2D layer is painted in memory on the worker while this thread hands the world to the driver (which
    // reads nothing of the engine) and the driver's threads draw it.
    double paintMicros = 0;
    OverlayState shown = overlays;
    shown.viewTurnsWithPlayer = view.chase;
    overlayWorker_.Start([&] {
        const double start = ThreadCpuMicros();
        overlay_.Paint(engine, shown, player, width, height);
        paintMicros = ThreadCpuMicros() - start;
    });
    try {
        world_.Draw(view, width, height, target);
    } catch (...) {
        overlayWorker_.Wait();  // the job refers to this frame's arguments
        throw;
    }
    overlayWorker_.Wait();
    world_.Resolve(width, height, target);
    const double present = ThreadCpuMicros();
    overlay_.Present(width, height);
    overlayCpuMicros_ = paintMicros + ThreadCpuMicros() - present;
}

void GlFramePainter::SetSamples(int samples) {
    world_.SetSamples(samples);
}

}  // namespace citydrive
