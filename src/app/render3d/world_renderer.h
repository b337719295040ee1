#pragma once
// Draws a FrameScene in 3D on the current OpenGL ES 3.0 context. A frame is a list of named passes:
//   1. shadow map: depth of the still city and every opaque instance from the sun;
//   2. opaque: the still city (one mesh in parts), then one instanced draw per model (each vehicle kind,
//   wheels,
//      riders, figure parts and blocks, trees, coins, marker rings);
//   3. signs: the place names and marker labels in one or two draws;
//   4. translucent: skid marks, light columns of markers, particle puffs (no depth writes);
//   5. goal arrows over everything, so no car hides them.
// All of it goes into the scene's own target (multisampled as SampleCount chooses), which Resolve then copies
// into the caller's framebuffer; the driver starts on the passes at the end of Draw, so the caller can do
// other work (the 2D layer) while they are drawn. At a render scale below 1 that target is smaller than the
// output and the resolved picture is stretched over it. What
// neither the camera nor the shadow map can see is left out on the CPU: the still city by cells, the rest
// one by one; what is out of view but casts a shadow into it is drawn into the shadow map alone.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render3d/camera_rig.h"
#include "app/render3d/frame_scene.h"
#include "app/render3d/gpu_mesh.h"
#include "app/render3d/shader_program.h"
#include "app/render3d/sign_painter.h"
#include "app/render3d/skid_marks.h"
#include "app/render3d/still_mesh.h"
#include "app/render3d/vehicle_models.h"
#include "app/render3d/view_frustum.h"

namespace citydrive {

struct RenderStats {
    int drawCalls = 0;  ///< draw calls of the last frame, all passes
    int instances = 0;  ///< instances drawn in the opaque pass (those in sight or casting into it)
    size_t stillTriangles = 0;
    int stillRebuilds = 0;  ///< times the still city was built so far
};

class WorldRenderer {
  public:
    /// Texels of the shadow map a side: it covers only the ground round the view (a few hundred metres at
    /// most, much less from above), so this keeps a texel within a few centimetres up close.
    static constexpr int kShadowMapSize = 1024;

    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    /// Compiles the programs and makes the models; needs a current context. False with the reason.
    bool Init(std::string& error);
    /// Draws the scene and resolves it into `target` (a framebuffer of `width` x `height`, 0 for a window):
    /// Prepare (the CPU's part: the still city when it changed, the instance lists), Draw, then Resolve.
    void Render(const FrameScene& scene, const ViewMatrices& view, int width, int height, GLuint target) {
        Prepare(scene, view);
        Draw(view, width, height, target);
        Resolve(width, height, target);
    }
    void Prepare(const FrameScene& scene, const ViewMatrices& view);
    /// Issues every pass for `target`, an output of `width` x `height`, and hands them to the driver, which
    /// draws them while this thread goes on. The passes go into the scene's own target, or straight into
    /// `target` when that needs no resolving (one sample, full scale, `target` has a depth buffer).
    void Draw(const ViewMatrices& view, int width, int height, GLuint target);
    /// Copies the drawn scene into `target` (the driver finishing it first), stretched when the scene is
    /// smaller than the output; leaves `target` bound.
    void Resolve(int width, int height, GLuint target);
    /// Samples a pixel of the scene gets (1: no multisampling); Init chooses them for the driver.
    int samples() const { return samples_; }
    void SetSamples(int samples);
    const RenderStats& stats() const { return stats_; }
    /// The signs made for the last Prepare's view (marker labels, vehicles' and props' texts, boards that
    /// face the eye); the still city's are made with it.
    const std::vector<SignPlace>& movingSigns() const { return movingSigns_; }
    /// Share of the output's pixels the scene is drawn at, across and down (each kept within (0, 1]).
    void SetRenderScale(float x, float y);
    /// Size in pixels the scene was drawn at in the last Draw.
    int sceneWidth() const { return sceneWidth_; }
    int sceneHeight() const { return sceneHeight_; }

  private:
    enum Batch : int {
        kVehicleFirst = 0,
        kWheel = static_cast<int>(VehicleKind::Count),
        kRider,
        kPaintBox,
        kPaintCylinder,
        kTree,
        kCoin,
        kLamp,
        kOpaqueEnd,
        kMarkerRing = kOpaqueEnd,
        kFadedTree,  ///< a tree between the chase camera and what it follows, seen through
        kSkid,
        kGlowColumn,
        kGlowBox,
        kPuff,
        kTranslucentEnd,
        kArrow = kTranslucentEnd,
        kBatchCount,
    };

    void EnsureTargets(int width, int height);
    /// Whether `framebuffer` has a depth buffer; leaves it bound.
    static bool HasDepth(GLuint framebuffer);
    void RebuildStill(const FrameScene& scene);
    void Collect(const FrameScene& scene, const ViewMatrices& view);
    void CollectVehicle(const VehicleItem& v, float dt);
    void CollectProp(const PropItem& p, float time, const ViewMatrices& view);
    void CollectSignal(const SignalItem& s);
    /// How a thing in the ball at `centre` can show: in the camera's view, only by its shadow falling into
    /// it, or not at all.
    enum class Sight { InView, ShadowOnly, Unseen };
    Sight SightOf(Vec3 centre, float radius) const;
    /// The lists a thing seen as `sight` goes into: those drawn in every pass, or those only the shadow map
    /// draws (null for Unseen).
    std::array<std::vector<MeshInstance>, kBatchCount>* ListsFor(Sight sight) {
        return sight == Sight::InView ? &batches_ : sight == Sight::ShadowOnly ? &shadowOnly_ : nullptr;
    }
    void Upload();
    void DrawBatches(int first, int end, bool shadowPass);
    glm::mat4 LightViewProjection(const ViewMatrices& view) const;
    void UseLit(const ShaderProgram& lit, const glm::mat4& viewProjection, const glm::mat4& light,
                const ViewMatrices& view, Vec3 fog);

    ShaderProgram lit_, depth_;
    ShaderProgram stillLit_, wallLit_, groundLit_;  ///< lighter programs for the still city's parts
    SignPainter signs_;
    StillMesh still_;
    std::array<std::unique_ptr<GpuMesh>, kBatchCount> meshes_;
    std::array<std::vector<WheelPlace>, static_cast<size_t>(VehicleKind::Count)> wheels_;
    std::array<Vec2, static_cast<size_t>(VehicleKind::Count)> footprints_;
    std::array<std::vector<MeshInstance>, kBatchCount> batches_;     ///< in the camera's view
    std::array<std::vector<MeshInstance>, kBatchCount> shadowOnly_;  ///< out of view, casting into it
    std::array<size_t, kBatchCount> firsts_{};
    std::vector<MeshInstance> uploadScratch_;
    std::vector<SignPlace> movingSigns_;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;

    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
    int samples_ = 1, targetSamples_ = 0;  ///< asked for; those the target was made with
    int sceneWidth_ = 0, sceneHeight_ = 0;
    bool drawnInTarget_ = false;                ///< the last Draw went straight into the caller's framebuffer
    GLuint resolveFbo_ = 0, resolveColor_ = 0;  ///< the scene's picture before it is stretched
    int resolveWidth_ = 0, resolveHeight_ = 0;
    float renderScaleX_ = 1, renderScaleY_ = 1;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;

    float now_ = 0;          ///< scene time of the frame being drawn
    glm::mat4 light_{1.0f};  ///< the sun's view-projection of the frame being drawn
    ViewFrustum cameraFrustum_, lightFrustum_;
    uint64_t stillKey_ = 0;
    bool stillBuilt_ = false;
    std::unordered_map<const void*, float> wheelTurn_;
    SkidMarks skids_;
    RenderStats stats_;
};

}  // namespace citydrive
