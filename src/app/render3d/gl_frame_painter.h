#pragma once
// One whole frame in 3D: the scene read into a FrameScene, the camera rig placed, the world drawn, the 2D
// layer laid over it. The window, `citydrive screenshot`, the render tests and the benchmark all draw
// through this, so they show the same frame.
#include <string>

#include "app/render3d/camera_rig.h"
#include "app/render3d/frame_scene.h"
#include "app/render3d/overlay_layer.h"
#include "app/render3d/scene_reader.h"
#include "app/render3d/world_renderer.h"

namespace citydrive {

class Engine;
class GameObject;
class PreferenceStore;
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
    /// The 3D part only (no 2D layer): what the benchmark times.
    void PaintWorld(Engine& engine, const GameObject* player, int width, int height, GLuint target, float dt);

    CameraRig& rig() { return rig_; }
    /// What the UI layer shows as hovered and focused.
    void SetUiHighlights(UiPainter::Highlights highlights) { overlay_.SetUiHighlights(highlights); }
    void SetTouchControls(const TouchControls* controls) { overlay_.SetTouchControls(controls); }
    /// The view kept in the preference store, "top" when none.
    void LoadView(const PreferenceStore& preferences);
    /// Switches between the top-down and the chase view and keeps the choice.
    void ToggleView(PreferenceStore& preferences);

    const RenderStats& stats() const { return world_.stats(); }
    /// Size in pixels the world was drawn at in the last frame (below the output's at a render scale < 1).
    int sceneWidth() const { return world_.sceneWidth(); }
    int sceneHeight() const { return world_.sceneHeight(); }
    const FrameScene& scene() const { return scene_; }
    /// Microseconds of CPU the last PaintWorld spent on the renderer's own work (reading the scene, the
    /// camera, the instance lists), before the driver takes the draws: this thread's CPU time, so a busy
    /// machine does not add to it.
    double worldCpuMicros() const { return worldCpuMicros_; }
    /// Microseconds of CPU the last Paint spent on the 2D layer (painting it in memory, handing it to the
    /// driver), this thread's CPU time.
    double overlayCpuMicros() const { return overlayCpuMicros_; }

  private:
    SceneReader reader_;
    FrameScene scene_;
    CameraRig rig_;
    WorldRenderer world_;
    OverlayLayer overlay_;
    double worldCpuMicros_ = 0;
    double overlayCpuMicros_ = 0;
};

/// The current save record's camera view distance (world units), 350 when there is no save manager.
float CurrentViewDistance();

}  // namespace citydrive
