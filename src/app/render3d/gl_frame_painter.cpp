/*
 * Joins the scene reading, the wear and crash effects, the camera rig, the world renderer and the
 * 2D layer into one frame. PrepareWorld does the work that reads the engine for the world and
 * leaves its results in scene_ and in the members fed from it, so it has to finish before drawing
 * starts. Paint then runs two jobs side by side and joins them before the world is resolved into
 * the target, because the layer must be blended over the finished picture.
 */
#include "app/render3d/gl_frame_painter.h"

#include <time.h>

#include "app/overlay_layout.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "kit/vehicle_driving.h"
#include "platform/application.h"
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

// A null player or one without VehicleDriving gives the default subject, so the caller needs no
// check of its own.
FollowedSubject FollowedSubjectOf(const GameObject* player) {
    FollowedSubject subject;
    const auto* driving = player ? player->GetComponent<VehicleDriving>() : nullptr;
    if (!driving) return subject;
    subject.onFoot = false;
    subject.speedKmh = driving->currentSpeed;
    subject.forwardSpeed = driving->forwardSpeed;
    if (const auto* body = player->GetComponent<Renderer>())
        subject.length = body->size.y * std::abs(player->transform().lossyScale().z);
    return subject;
}

float CurrentViewDistance() {
    const SaveManager* save = SaveManager::Instance;
    const float d = save ? save->state.cameraViewDistance : 350.0f;
    // A stored distance that is NaN, infinite, zero or negative falls back to 350 too, so the
    // camera gets a finite, positive number.
    return std::isfinite(d) && d > 0 ? d : 350.0f;
}

bool GlFramePainter::Init(std::string& error) {
    if (!world_.Init(error)) return false;
    return overlay_.Init(error);
}

ViewMatrices GlFramePainter::PrepareWorld(Engine& engine, const GameObject* player, int width, int height,
                                          float dt) {
    const double start = ThreadCpuMicros();
    reader_.Read(engine, scene_);
    // The wear has to see this frame's vehicles first, since both the effects and the camera shake
    // below read its impacts.
    wear_.Update(scene_.vehicles);
    effects_.Add(wear_.impacts(), scene_.time);
    // This appends to the scene's particle list, so it must come before world_.Prepare takes the
    // scene.
    effects_.Append(scene_.vehicles, scene_.time, scene_.particles);
    // Only hard knocks to the player's own vehicle shake the camera: a speed of 12.5 gives a
    // strength of 0.5, and 25 or more gives the full 1.
    for (const VehicleWear::Impact& impact : wear_.impacts())
        if (impact.vehicle == player && impact.speed >= VehicleWear::kHardKnock)
            rig_.Shake(std::min(1.0f, impact.speed / 25.0f));
    obstacles_.Set(scene_.buildings, scene_.stillKey);
    rig_.SetObstacles(&obstacles_);
    rig_.SetView(CameraViewFromName(engine.services().application().cameraView));
    // The height is held to at least 1, so an output of zero height does not divide by zero.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const ViewMatrices view =
        rig_.Update(Camera::Main(), FollowedSubjectOf(player), CurrentViewDistance(), aspect, dt);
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
    // The job captures this call's arguments and paintMicros by reference, so no path may leave
    // Paint before Wait has returned.
    overlayWorker_.Start([&] {
        const double start = ThreadCpuMicros();
        overlay_.Paint(engine, overlays, player, width, height);
        paintMicros = ThreadCpuMicros() - start;
    });
    try {
        world_.Draw(view, width, height, target);
    } catch (...) {
        overlayWorker_.Wait();  // the job refers to this frame's arguments
        throw;
    }
    // Present reads the picture that the job writes, and paintMicros is set only at the job's end,
    // so both are used after this wait.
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
