#pragma once
// One whole frame in 3D: the scene read into a FrameScene, the camera rig placed, the world drawn, the 2D
// layer laid over it. The layer is painted in memory on a worker thread while this thread hands the world's
// passes to the driver, which reads nothing of the engine meanwhile. The window, `citydrive screenshot`, the
// render tests and the benchmark all draw through this, so they show the same frame.
#include <string>

#include "app/render3d/camera_obstacles.h"
#include "app/render3d/camera_rig.h"
#include "app/render3d/crash_effects.h"
#include "app/render3d/frame_scene.h"
#include "app/render3d/overlay_layer.h"
#include "app/render3d/scene_reader.h"
#include "app/render3d/vehicle_wear.h"
#include "app/render3d/worker_thread.h"
#include "app/render3d/world_renderer.h"

namespace citydrive {

class Engine;
class GameObject;
struct OverlayState;

class GlFramePainter {
  public:
    /// Builds programs and models on the current context; false with the reason.
    bool Init(std::string& error);

    /// Draws the frame for an output of `width` x `height` into `target` (0: the window): the world at the
    /// application's render scale, stretched over the output, the 2D layer at the output's own pixels.
    /// `dt` is real seconds since the last drawn frame (the camera's smoothing).
    void Paint(Engine& engine, const OverlayState& overlays, const GameObject* player, int width, int height,
               GLuint target, float dt);
    /// The 3D part only (no 2D layer).
    void PaintWorld(Engine& engine, const GameObject* player, int width, int height, GLuint target, float dt);
    /// Samples a pixel of the world gets (see SampleCount; Init chooses them for the driver).
    int samples() const { return world_.samples(); }
    void SetSamples(int samples);

    /// The camera rig; it takes its view from the application's camera choice (CameraSettings) each frame.
    CameraRig& rig() { return rig_; }
    /// What the UI layer shows as hovered and focused.
    void SetUiHighlights(UiPainter::Highlights highlights) { overlay_.SetUiHighlights(highlights); }
    void SetTouchControls(const TouchControls* controls) { overlay_.SetTouchControls(controls); }

    const RenderStats& stats() const { return world_.stats(); }
    /// Size in pixels the world was drawn at in the last frame (below the output's at a render scale < 1).
    int sceneWidth() const { return world_.sceneWidth(); }
    int sceneHeight() const { return world_.sceneHeight(); }
    const FrameScene& scene() const { return scene_; }
    const VehicleWear& wear() const { return wear_; }
    /// Microseconds of CPU the last frame spent on the renderer's own work (reading the scene, the
    /// camera, the instance lists), before the driver takes the draws: this thread's CPU time, so a busy
    /// machine does not add to it.
    double worldCpuMicros() const { return worldCpuMicros_; }
    /// Microseconds of CPU the last Paint spent on the 2D layer (painting it in memory on the worker, handing
    /// it to the driver), the CPU time of the threads that did it.
    double overlayCpuMicros() const { return overlayCpuMicros_; }

  private:
    /// Reads the scene and makes the frame's instance lists (the renderer's own CPU work); the view to draw.
    ViewMatrices PrepareWorld(Engine& engine, const GameObject* player, int width, int height, float dt);

    SceneReader reader_;
    FrameScene scene_;
    CameraObstacles obstacles_;
    VehicleWear wear_;
    CrashEffects effects_;
    CameraRig rig_;
    WorldRenderer world_;
    OverlayLayer overlay_;
    WorkerThread overlayWorker_;  ///< paints the 2D layer; after overlay_, so it stops before the layer goes
    double worldCpuMicros_ = 0;
    double overlayCpuMicros_ = 0;
};

/// What the camera rig follows in `player` (the vehicle driven, or the walking character; may be null).
FollowedSubject FollowedSubjectOf(const GameObject* player);

/// The current save record's camera view distance (world units), 350 when there is no save manager.
float CurrentViewDistance();

}  // namespace citydrive
