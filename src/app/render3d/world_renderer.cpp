#include "app/render3d/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "app/front_end_notes.h"
#include "app/render3d/city_builder.h"
#include "app/render3d/figure_model.h"
#include "app/render3d/sample_count.h"
#include "app/render3d/shader_sources.h"

namespace citydrive {

namespace {

constexpr Color kWhite{1, 1, 1, 1};

MeshBuilder UnitBox(Surface surface) {
    MeshBuilder m;
    m.Box(glm::mat4(1.0f), kWhite, surface);
    return m;
}

MeshBuilder UnitCylinder(Surface surface, int sides) {
    MeshBuilder m;
    m.Cylinder(glm::mat4(1.0f), sides, kWhite, surface);
    return m;
}

/// A round crown on a trunk, one unit across; the crown takes the instance's colour.
MeshBuilder Tree() {
    MeshBuilder m;
    // The parts overlap so that no gap shows: the trunk spans heights 0 to 1.8, the wide crown 1.5
    // to 2.9 and the small top 2.75 to 3.45.
    m.Cylinder(glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.9f, 0}), {0.16f, 1.8f, 0.16f}), 6,
               {0.42f, 0.3f, 0.2f, 1});
    m.Cylinder(glm::scale(glm::translate(glm::mat4(1.0f), {0, 2.2f, 0}), {1.0f, 1.4f, 1.0f}), 8, kWhite,
               Surface::Paint);
    m.Cylinder(glm::scale(glm::translate(glm::mat4(1.0f), {0, 3.1f, 0}), {0.7f, 0.7f, 0.7f}), 8, kWhite,
               Surface::Paint);
    return m;
}

/// A coin standing on its edge, one unit across.
MeshBuilder Coin() {
    MeshBuilder m;
    // The quarter turn about x lays the cylinder's axis along z, so the round faces look sideways
    // and a yaw spins the coin on its edge.
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3{1, 0, 0});
    m.Cylinder(glm::scale(upright, {1.0f, 0.16f, 1.0f}), 16, kWhite, Surface::Glow);
    // The inner disc is narrower but thicker (0.2 against 0.16), so it stands 0.02 proud of each
    // face and is not buried in the outer one.
    m.Cylinder(glm::scale(upright, {0.7f, 0.2f, 0.7f}), 16, {0.8f, 0.8f, 0.8f, 1}, Surface::Glow);
    return m;
}

/// A glowing ring on the ground, one unit across.
MeshBuilder MarkerRing() {
    MeshBuilder m;
    constexpr int kSegments = 28;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSegments;
        // A circle of radius 0.5 is pi round, so each of the 28 segments needs about 0.112; the
        // extra 5 percent makes neighbours overlap and closes the joints.
        const float length = 3.14159265f / kSegments * 1.05f;
        // Turned by the angle, a segment's length (x) lies along the circle.
        m.Box(
            PlaceYaw({0.5f * std::sin(a), 0.05f, 0.5f * std::cos(a)}, glm::degrees(a), {length, 0.1f, 0.05f}),
            kWhite, Surface::Glow);
    }
    m.GroundDisc({0, 0.02f, 0}, 0.46f, kSegments, {1, 1, 1, 0.3f}, Surface::Glow);
    return m;
}

/// The light a street lamp throws on the ground, one unit across: brightest under the lamp.
MeshBuilder LampPool() {
    MeshBuilder m;
    m.GroundDisc({0, 0.03f, 0}, 0.5f, 20, {1, 1, 1, 0.5f}, Surface::Glow);
    m.GroundDisc({0, 0.04f, 0}, 0.28f, 16, {1, 1, 1, 0.5f}, Surface::Glow);
    return m;
}

MeshBuilder GlowColumn() {
    MeshBuilder m;
    m.Tube(20, {1, 1, 1, 0.55f}, {1, 1, 1, 0.0f}, Surface::Glow);
    return m;
}

/// An arrow pointing along +z, one unit long.
MeshBuilder Arrow() {
    MeshBuilder m;
    m.Box({0, 0, -0.2f}, {0.28f, 0.16f, 0.6f}, kWhite, Surface::Glow);
    // The head runs from z 0.1, where the shaft ends, to 0.5. Its tip is 0.002 wide instead of a
    // single point, which keeps eight distinct corners and a front face that has an area.
    m.AddHull({Vec3{-0.5f, -0.08f, 0.1f}, Vec3{0.5f, -0.08f, 0.1f}, Vec3{0.001f, -0.08f, 0.5f},
               Vec3{-0.001f, -0.08f, 0.5f}, Vec3{-0.5f, 0.08f, 0.1f}, Vec3{0.5f, 0.08f, 0.1f},
               Vec3{0.001f, 0.08f, 0.5f}, Vec3{-0.001f, 0.08f, 0.5f}},
              kWhite, Surface::Glow);
    return m;
}

/// A board facing the camera, upright on the screen (the camera's own right and up axes in the world), its
/// z axis pointing away from the eye: the side its text reads from is the eye's (see SignPlace::facesEye).
glm::mat4 Billboard(Vec3 position, const ViewMatrices& view, float width, float height) {
    const glm::mat4 toWorld = glm::inverse(view.view);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(glm::normalize(Vec3(toWorld[0])) * width, 0);
    m[1] = glm::vec4(glm::normalize(Vec3(toWorld[1])) * height, 0);
    m[2] = glm::vec4(-glm::normalize(Vec3(toWorld[2])), 0);
    m[3] = glm::vec4(position, 1);
    return m;
}

/// Ink that reads on a board of colour `c`: dark on light boards, white on dark ones.
Color InkOn(Color c) {
    const float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return luminance > 0.55f ? Color{0.08f, 0.08f, 0.1f, 1} : Color{1, 1, 1, 1};
}

/// A prop's name (a sign on a crate, say) painted on its top along its long side, read from the south as the
/// place names on the ground are (never turned more than 45 degrees from that), in ink that shows on the
/// prop's colour.
SignPlace LabelOnTop(const PropItem& p, float top) {
    // The prop's turn folded into -45..45 degrees; past 45 the text runs along the other side.
    float yaw = std::remainder(p.yawDegrees, 180.0f);
    const bool across = std::abs(yaw) > 45.0f;
    if (across) yaw -= std::copysign(90.0f, yaw);
    const float width = across ? p.size.y : p.size.x, length = across ? p.size.x : p.size.y;
    SignPlace sign;
    sign.text = p.label;
    sign.board = PlaceYaw({p.position.x, top + 0.02f, p.position.z}, yaw) *
                 glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), Vec3{1, 0, 0}) *
                 glm::scale(glm::mat4(1.0f), {width * 0.95f, length * 0.9f, 1});
    sign.background = {0, 0, 0, 0};
    sign.ink = InkOn(p.color);
    return sign;
}

/// A prop the game keeps parallel to the screen (a price tag) as a board of its own size and colour with its
/// text, upright on the screen and facing the eye of this view, whichever way the view looks; its lower
/// edge a little above its spot, so it reads over a kerb or a car's bonnet.
SignPlace FacingBoard(const PropItem& p, float ground, const ViewMatrices& view) {
    constexpr float kLift = 1.0f;
    SignPlace sign;
    sign.text = p.label;
    sign.board =
        Billboard({p.position.x, ground + kLift + p.size.y * 0.5f, p.position.z}, view, p.size.x, p.size.y);
    sign.facesEye = true;
    sign.background = p.color;
    sign.ink = InkOn(p.color);
    return sign;
}

/// Whether a thing standing at `at` (a circle of `radius` on the ground) is between the eye and the
/// followed subject, seen from above.
bool Blocks(const ViewMatrices& view, Vec3 at, float radius) {
    const Vec2 a{view.eye.x, view.eye.z}, b{view.subject.x, view.subject.z}, p{at.x, at.z};
    const Vec2 d = b - a;
    const float length2 = glm::dot(d, d);
    if (!(length2 > 1e-6f)) return false;
    const float t = glm::dot(p - a, d) / length2;
    if (t <= 0.0f || t >= 1.0f) return false;
    const Vec2 off = a + d * t - p;
    return glm::dot(off, off) < radius * radius;
}

/// The frame of a prop standing on the ground at its foot, turned as it is (upright, or knocked over).
glm::mat4 StandingOn(const PropItem& p, float ground) {
    return glm::translate(glm::mat4(1.0f), {p.position.x, ground, p.position.z}) * glm::mat4_cast(p.rotation);
}

// Each channel stops at 1, so 0.8 times 1.5 gives 1 and not 1.2. Alpha is passed through because
// it is opacity, not light.
Color Brighter(Color c, float k) {
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

// The GL context must still be current here. A zero name means the object was never made, as after
// a failed Init or when no resolve target was needed.
WorldRenderer::~WorldRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool WorldRenderer::Init(std::string& error) {
    using shader_sources::LitKind;
    for (auto [program, name, kind] :
         {std::tuple{&lit_, "lit", LitKind::Things}, std::tuple{&stillLit_, "still", LitKind::Still},
          std::tuple{&wallLit_, "walls", LitKind::Facades},
          std::tuple{&groundLit_, "ground", LitKind::Ground}})
        if (!program->Build(name, shader_sources::LitVertex(kind), shader_sources::LitFragment(kind), error))
            return false;
    if (!depth_.Build("depth", shader_sources::kDepthVertex, shader_sources::kDepthFragment, error))
        return false;
    if (!signs_.Build(error)) return false;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string note;
    SetSamples(
        SampleCount::Choose(renderer ? renderer : "", std::getenv(SampleCount::kOverrideVariable), note));
    if (!note.empty()) FrontEndNotef("{}", note);
    auto upload = [&](int batch, const MeshBuilder& m) {
        meshes_[batch] = std::make_unique<GpuMesh>();
        meshes_[batch]->Upload(m);
    };
    for (int k = 0; k < static_cast<int>(VehicleKind::Count); ++k) {
        VehicleModel model = BuildVehicleModel(static_cast<VehicleKind>(k));
        upload(kVehicleFirst + k, model.body);
        wheels_[k] = model.wheels;
        footprints_[k] = model.footprint;
    }
    upload(kWheel, BuildWheel());
    upload(kRider, BuildRider());
    upload(kPaintBox, UnitBox(Surface::Paint));
    upload(kPaintCylinder, UnitCylinder(Surface::Paint, 16));
    upload(kTree, Tree());
    upload(kFadedTree, Tree());
    upload(kCoin, Coin());
    upload(kLamp, UnitBox(Surface::Glow));
    upload(kMarkerRing, MarkerRing());
    upload(kSkid, UnitBox(Surface::Paint));
    upload(kGlowColumn, GlowColumn());
    upload(kGlowBox, UnitBox(Surface::Glow));
    upload(kPuff, UnitBox(Surface::Glow));
    upload(kLampPool, LampPool());
    upload(kArrow, Arrow());
    glGenBuffers(1, &instanceBuffer_);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

// Only records the wish, at least 1. The storage follows at the next EnsureTargets, which sees
// that samples_ differs from targetSamples_ and also applies the driver's limit.
void WorldRenderer::SetSamples(int samples) {
    samples_ = std::max(1, samples);
}

void WorldRenderer::EnsureTargets(int width, int height) {
    // Reallocating storage is costly, so a frame with the same size and sample count leaves at
    // once. In that case nothing is bound, and the caller must bind msaaFbo_ itself.
    if (width == targetWidth_ && height == targetHeight_ && samples_ == targetSamples_ && msaaFbo_) return;
    if (!msaaFbo_) {
        glGenFramebuffers(1, &msaaFbo_);
        glGenRenderbuffers(1, &msaaColor_);
        glGenRenderbuffers(1, &msaaDepth_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // One sample is a plain target (no samples to resolve).
    const int samples = samples_ > 1 ? std::min(samples_, std::max(0, maxSamples)) : 0;
    // Colour and depth get the same size and sample count, since a framebuffer with mixed sample
    // counts is incomplete.
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    targetWidth_ = width;
    targetHeight_ = height;
    // Keeps the requested count, not the capped one. If 8 is asked and the driver allows 4,
    // storing 4 would differ from samples_ at every call and reallocate each frame.
    targetSamples_ = samples_;
}

void WorldRenderer::SetRenderScale(float x, float y) {
    // The scale can only shrink the picture: 0.5 stays, 1.5 becomes 1, and zero, negative,
    // infinite or NaN values become 1 too.
    const auto kept = [](float s) { return std::isfinite(s) && s > 0 ? std::min(s, 1.0f) : 1.0f; };
    renderScaleX_ = kept(x);
    renderScaleY_ = kept(y);
}

void WorldRenderer::Resolve(int width, int height, GLuint target) {
    if (drawnInTarget_) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    GLuint stretchFrom = msaaFbo_;
    if (targetSamples_ > 1) {
        // Samples resolve only into a target of their own size and colour format (WebGL 2 refuses anything
        // else, and a window's format is the driver's choice); the stretch is a second, plain copy.
        if (!resolveFbo_) {
            glGenFramebuffers(1, &resolveFbo_);
            glGenRenderbuffers(1, &resolveColor_);
        }
        if (resolveWidth_ != targetWidth_ || resolveHeight_ != targetHeight_) {
            glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      resolveColor_);
            resolveWidth_ = targetWidth_;
            resolveHeight_ = targetHeight_;
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        stretchFrom = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stretchFrom);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    const bool same = targetWidth_ == width && targetHeight_ == height;
    glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void WorldRenderer::RebuildStill(const FrameScene& scene) {
    MeshBuilder mesh;
    std::vector<SignPlace> signs;
    size_t casters = 0;
    CityBuilder::Build(scene, mesh, signs, casters);
    still_.Upload(mesh, casters);
    signs_.SetStill(signs);
    stats_.stillTriangles = still_.triangles();
    ++stats_.stillRebuilds;
    stillKey_ = scene.stillKey;
    stillBuilt_ = true;
    streetLamps_ = StreetLamps::Place(scene.ground);
}

void WorldRenderer::CollectVehicle(const VehicleItem& v, float dt) {
    const int kind = static_cast<int>(v.kind);
    const Vec2 footprint = footprints_[kind];
    // The model fits the size the scene gives the vehicle (within reason); no size keeps it as made.
    const bool sized = v.size.x > 0 && v.size.y > 0;
    const Vec2 scale = sized ? Vec2{std::clamp(v.size.x / footprint.x, 0.6f, 1.6f),
                                    std::clamp(v.size.y / footprint.y, 0.6f, 1.6f)}
                             : Vec2{1, 1};
    glm::mat4 pose = v.pose;
    if (v.kind == VehicleKind::Motorbike) {
        // A bike leans into its turns.
        const float lean = -v.steerDegrees * 0.6f * std::clamp(std::abs(v.forwardSpeed) / 12.0f, 0.0f, 1.0f);
        pose = glm::rotate(pose, glm::radians(lean), Vec3{0, 0, 1});
    }
    pose = glm::scale(pose, Vec3{scale.x, (scale.x + scale.y) * 0.5f, scale.y});
    // Out of sight it is left out, but its wheels still turn and lay their marks.
    const Sight sight =
        SightOf(Vec3(v.pose[3]) + Vec3{0, 1.5f, 0},
                0.5f * glm::length(Vec2{footprint.x * scale.x, footprint.y * scale.y}) + 2.0f);
    const bool shown = sight == Sight::InView;
    const float sirenOn = v.siren ? 1.0f : 0.0f;
    // Out of view only the body and rider cast: a wheel's shadow lies within the body's.
    if (auto* lists = ListsFor(sight)) {
        (*lists)[kVehicleFirst + kind].push_back(
            MakeInstance(pose, v.paint, {v.braking ? 1.0f : 0.0f, 1.0f, sirenOn, v.damage}));
        if (v.kind == VehicleKind::Motorbike && v.ridden)
            (*lists)[kRider].push_back(MakeInstance(pose, kWhite));
    }
    float& turn = wheelTurn_[v.id];
    const std::vector<WheelPlace>& wheels = wheels_[kind];
    const float radius = wheels.empty() ? 0.35f : wheels.front().radius;
    turn = std::fmod(turn + v.forwardSpeed * dt / radius, 6.2831853f);
    int index = 0;
    for (const WheelPlace& w : wheels) {
        if (shown) {
            glm::mat4 m = glm::translate(pose, w.position);
            if (w.steers) m = glm::rotate(m, glm::radians(v.steerDegrees), Vec3{0, 1, 0});
            m = glm::rotate(m, turn, Vec3{1, 0, 0});
            m = glm::scale(m, Vec3{w.width, w.radius * 2.0f, w.radius * 2.0f});
            batches_[kWheel].push_back(MakeInstance(m, kWhite));
        }
        if (!w.steers) {
            const Vec3 contact = Vec3(pose * glm::vec4(w.position.x, 0, w.position.z, 1));
            skids_.Track(v.id, index, contact, w.width, v.skidding && std::abs(v.forwardSpeed) > 2.0f, now_);
        }
        ++index;
    }
}

void WorldRenderer::CollectProp(const PropItem& p, float time, const ViewMatrices& view) {
    const float ground = std::max(0.0f, p.position.y);
    // Markers stand as tall columns with a label; goal arrows are always kept.
    const float reach =
        0.5f * std::max(p.size.x, p.size.y) + (p.kind == PropKind::Marker ? 8.0f : p.height + 4.0f);
    const Sight sight = p.kind == PropKind::Arrow ? Sight::InView : SightOf(p.position, reach);
    if (sight == Sight::Unseen) return;
    // Out of view a solid prop still casts into it; markers and labels are only seen.
    auto& lists = *ListsFor(sight);
    const bool inView = sight == Sight::InView;
    if (p.facesCamera && !p.label.empty()) {
        // The board is all there is of it: no block under it, nothing for the shadow map.
        if (inView) movingSigns_.push_back(FacingBoard(p, ground, view));
        return;
    }
    switch (p.kind) {
        case PropKind::Block: {
            const float base = ground + CityBuilder::kRoadTop;
            lists[kPaintBox].push_back(
                MakeInstance(PlaceYaw({p.position.x, base + p.height * 0.5f, p.position.z}, p.yawDegrees,
                                      {p.size.x, p.height, p.size.y}),
                             p.color));
            if (inView && !p.label.empty()) movingSigns_.push_back(LabelOnTop(p, base + p.height));
            break;
        }
        case PropKind::Disc:
            lists[kPaintCylinder].push_back(
                MakeInstance(glm::scale(glm::translate(StandingOn(p, ground), {0, p.height * 0.5f, 0}),
                                        {p.size.x, p.height, p.size.y}),
                             p.color));
            if (inView && !p.label.empty()) movingSigns_.push_back(LabelOnTop(p, ground + p.height));
            break;
        case PropKind::Tree: {
            const float d = std::max(p.size.x, p.size.y);
            Color crown = Brighter(p.color, 1.5f);
            // One that hides the followed player from the chase eye is seen through instead of hiding it.
            const bool between = inView && view.chase && Blocks(view, p.position, d * 0.5f + 0.8f);
            if (between) crown.a = 0.3f;
            lists[between ? kFadedTree : kTree].push_back(
                MakeInstance(glm::scale(StandingOn(p, ground), {d, d * 0.8f, d}), crown));
            break;
        }
        case PropKind::Coin: {
            const float d = std::max(p.size.x, p.size.y);
            const float bob = 0.25f * std::sin(time * 2.5f + p.position.x);
            lists[kCoin].push_back(
                MakeInstance(PlaceYaw({p.position.x, ground + 1.0f + d * 0.5f + bob, p.position.z},
                                      time * 120.0f, Vec3{d}),
                             p.color));
            break;
        }
        case PropKind::Marker: {
            if (!inView) break;
            Color c = p.color;
            c.a = 1.0f;
            const float pulse = 1.0f + 0.04f * std::sin(time * 4.0f);
            const float height = 7.0f;
            if (p.round) {
                const float d = std::max(p.size.x, p.size.y);
                batches_[kMarkerRing].push_back(
                    MakeInstance(PlaceYaw({p.position.x, ground + CityBuilder::kPavementTop, p.position.z}, 0,
                                          {d * pulse, 1, d * pulse}),
                                 c));
                batches_[kGlowColumn].push_back(
                    MakeInstance(PlaceYaw({p.position.x, ground + height * 0.5f, p.position.z}, 0,
                                          {d * 0.98f, height, d * 0.98f}),
                                 c));
            } else {
                Color panel = c;
                panel.a = 0.35f;
                batches_[kGlowBox].push_back(
                    MakeInstance(PlaceYaw({p.position.x, ground + 0.2f, p.position.z}, p.yawDegrees,
                                          {p.size.x, 0.1f, p.size.y}),
                                 panel));
                batches_[kGlowBox].push_back(
                    MakeInstance(PlaceYaw({p.position.x, ground + 1.2f, p.position.z}, p.yawDegrees,
                                          {p.size.x * pulse, 2.0f, p.size.y * pulse}),
                                 {c.r, c.g, c.b, 0.18f}));
            }
            if (!p.label.empty()) {
                const float width = 0.9f * static_cast<float>(p.label.size()) + 1.5f;
                SignPlace sign;
                sign.text = p.label;
                sign.board =
                    Billboard({p.position.x, ground + height * 0.6f, p.position.z}, view, width, 1.6f);
                sign.background = {c.r * 0.35f, c.g * 0.35f, c.b * 0.35f, 0.85f};
                sign.ink = {1, 1, 1, 1};
                sign.facesEye = true;
                movingSigns_.push_back(sign);
            }
            break;
        }
        case PropKind::Arrow: {
            const float bob = 0.3f * std::sin(time * 3.0f);
            const float length =
                view.chase ? 2.4f : std::clamp(std::max(p.size.x, p.size.y) * 1.5f, 3.5f, 7.0f);
            Color c = p.color;
            c.a = 1.0f;
            // High over the player from above; lower in the chase view, where it must stay in sight.
            const float height = view.chase ? 3.6f : 6.0f;
            batches_[kArrow].push_back(
                MakeInstance(PlaceYaw({p.position.x, height + bob, p.position.z}, p.yawDegrees,
                                      {length * 0.8f, length * 0.5f, length}),
                             c));
            break;
        }
    }
}

void WorldRenderer::CollectSignal(const SignalItem& s) {
    constexpr Color kPole{0.22f, 0.23f, 0.25f, 1}, kHousing{0.12f, 0.12f, 0.13f, 1};
    static constexpr Color kLit[] = {{0.2f, 1.0f, 0.35f, 1}, {1.0f, 0.7f, 0.1f, 1}, {1.0f, 0.15f, 0.1f, 1}};
    static constexpr Color kDark[] = {
        {0.05f, 0.18f, 0.08f, 1}, {0.2f, 0.14f, 0.03f, 1}, {0.22f, 0.04f, 0.03f, 1}};
    // The ball reaches from 0.5 below the ground to 5.5 above it, which holds the pole and the
    // housing.
    auto* lists = ListsFor(SightOf(s.position + Vec3{0, 2.5f, 0}, 3.0f));
    if (!lists) return;
    const float base = CityBuilder::kPavementTop;
    // The parts are laid out in the signal's own frame, with the lamps on its +z side, so one yaw
    // turns the whole assembly.
    const glm::mat4 frame = PlaceYaw({s.position.x, base, s.position.z}, s.yawDegrees);
    auto part = [&](int batch, Vec3 at, Vec3 size, Color color) {
        (*lists)[batch].push_back(MakeInstance(glm::scale(glm::translate(frame, at), size), color));
    };
    part(kPaintBox, {0, 2.0f, 0}, {0.16f, 4.0f, 0.16f}, kPole);
    // The housing's front lies at z 0.27. The lamps below are centred at 0.28 and 0.04 thick, so
    // they stand 0.03 out of it and are not hidden inside.
    part(kPaintBox, {0, 3.7f, 0.12f}, {0.42f, 1.25f, 0.3f}, kHousing);
    // Green at the bottom, amber, red on top (the order of SignalLamp); the one shown glows.
    const int shown = static_cast<int>(s.lamp);
    // The lamps sit at heights 3.34, 3.70 and 4.06. The index picks both height and colour, so a
    // change to the order of SignalLamp must be matched in kLit and kDark.
    for (int lamp = 0; lamp < 3; ++lamp)
        part(kLamp, {0, 3.34f + 0.36f * static_cast<float>(lamp), 0.28f}, {0.26f, 0.26f, 0.04f},
             lamp == shown ? kLit[lamp] : kDark[lamp]);
}

void WorldRenderer::CollectStreetLamps() {
    constexpr Color kPost{0.22f, 0.23f, 0.25f, 1};
    constexpr float kHeight = 6.0f, kReach = 1.8f, kPoolRadius = 7.0f;
    const float night = daylight_.night;
    // By day the glass is a pale grey; it comes on as the light goes.
    const Vec3 glass = glm::mix(Vec3{0.55f, 0.56f, 0.55f}, Vec3{1.0f, 0.88f, 0.6f}, night);
    const Color head{glass.x, glass.y, glass.z, 1};
    const Color pool{1.0f, 0.82f, 0.5f, 0.42f * night};
    for (const StreetLamp& lamp : streetLamps_) {
        const Sight sight = SightOf(lamp.foot + Vec3{0, kHeight * 0.5f, 0}, kHeight * 0.5f + kReach);
        auto* lists = ListsFor(sight);
        if (!lists) continue;
        const glm::mat4 frame = PlaceYaw(lamp.foot, lamp.yawDegrees);
        auto part = [&](int batch, Vec3 at, Vec3 size, Color color) {
            (*lists)[batch].push_back(MakeInstance(glm::scale(glm::translate(frame, at), size), color));
        };
        part(kPaintBox, {0, kHeight * 0.5f, 0}, {0.16f, kHeight, 0.16f}, kPost);
        part(kPaintBox, {0, kHeight, kReach * 0.5f}, {0.1f, 0.1f, kReach}, kPost);
        part(kLamp, {0, kHeight - 0.1f, kReach}, {0.42f, 0.14f, 0.7f}, head);
        if (sight == Sight::InView && night > 0.05f)
            batches_[kLampPool].push_back(
                MakeInstance(glm::scale(glm::translate(frame, {0, 0, kReach * 0.8f}),
                                        Vec3{2.0f * kPoolRadius, 1, 2.0f * kPoolRadius}),
                             pool));
    }
}

WorldRenderer::Sight WorldRenderer::SightOf(Vec3 centre, float radius) const {
    if (cameraFrustum_.Sees(centre, radius)) return Sight::InView;
    if (!lightFrustum_.Sees(centre, radius)) return Sight::Unseen;
    // Its shadow lies within its box swept away from the sun until the top reaches the ground.
    const Vec3 towardsSun = daylight_.towardsSun;
    const Vec3 low = centre - Vec3{radius}, high = centre + Vec3{radius};
    const Vec3 sweep = -towardsSun * (std::max(high.y, 0.0f) / std::max(towardsSun.y, 0.05f));
    Vec3 swept = glm::min(low, low + sweep);
    swept.y = std::min(swept.y, 0.0f);
    return cameraFrustum_.Sees(swept, glm::max(high, high + sweep)) ? Sight::ShadowOnly : Sight::Unseen;
}

void WorldRenderer::Collect(const FrameScene& scene, const ViewMatrices& view) {
    for (auto& b : batches_) b.clear();
    for (auto& b : shadowOnly_) b.clear();
    movingSigns_.clear();
    now_ = scene.time;
    for (const VehicleItem& v : scene.vehicles) {
        CollectVehicle(v, scene.deltaTime);
        if (!v.label.empty()) {
            SignPlace sign;
            sign.text = v.label;
            sign.board = Billboard(Vec3(v.pose[3]) + Vec3{0, 3.2f, 0}, view,
                                   0.8f * static_cast<float>(v.label.size()) + 1.2f, 1.3f);
            sign.background = {0.1f, 0.1f, 0.12f, 0.8f};
            sign.ink = {1, 1, 1, 1};
            sign.facesEye = true;
            movingSigns_.push_back(sign);
        }
    }
    if (wheelTurn_.size() > 4096) wheelTurn_.clear();
    for (const FigureItem& f : scene.figures)
        if (auto* lists = ListsFor(SightOf(f.position + Vec3{0, 1.0f, 0}, 1.5f * f.scale)))
            AppendFigureParts(f, scene.time, (*lists)[kPaintBox]);
    for (const PropItem& p : scene.props) CollectProp(p, scene.time, view);
    for (const SignalItem& s : scene.signals) CollectSignal(s);
    CollectStreetLamps();
    skids_.Append(scene.time, batches_[kSkid]);
    for (const ParticleItem& particle : scene.particles) {
        const float s = particle.size * 0.6f;
        if (SightOf(particle.position, s + 0.5f) != Sight::InView) continue;
        batches_[kPuff].push_back(MakeInstance(
            PlaceYaw(particle.position, particle.position.x * 40.0f + particle.position.z * 30.0f, Vec3{s}),
            particle.color));
    }
}

void WorldRenderer::Upload() {
    uploadScratch_.clear();
    // Each batch lies in one run, seen instances first and shadow-only ones behind. With 3 seen
    // and 2 shadow-only, the camera pass draws 3 from firsts_[b] and the shadow pass 5 from the
    // same start.
    for (int b = 0; b < kBatchCount; ++b) {
        firsts_[b] = uploadScratch_.size();
        uploadScratch_.insert(uploadScratch_.end(), batches_[b].begin(), batches_[b].end());
        uploadScratch_.insert(uploadScratch_.end(), shadowOnly_[b].begin(), shadowOnly_[b].end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = uploadScratch_.size() * sizeof(MeshInstance);
    if (bytes > instanceCapacity_) {
        // Doubling leaves room for growth, so the buffer is seldom reallocated: 100,000 bytes
        // reserve 200,000. It never shrinks, and 64 KiB is the least it gets.
        instanceCapacity_ = std::max<size_t>(bytes * 2, 64 * 1024);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uploadScratch_.data());
}

// Draws the batches from `first` up to but not including `end`. Upload must have filled the buffer
// from the current lists, and the caller must already have the right program in use.
void WorldRenderer::DrawBatches(int first, int end, bool shadowPass) {
    for (int b = first; b < end; ++b) {
        // The shadow map draws what only casts into the view too (laid out after the batch's own).
        const size_t count = batches_[b].size() + (shadowPass ? shadowOnly_[b].size() : 0);
        if (count == 0) continue;
        // Wheels stand under their vehicle's body, whose shadow holds theirs, and lamps inside their housing:
        // leaving them out of the sun's view is a few hundred instances less vertex work a frame.
        if (shadowPass && (b == kWheel || b == kLamp)) continue;
        meshes_[b]->DrawInstanced(instanceBuffer_, firsts_[b], count, shadowPass);
        ++stats_.drawCalls;
    }
}

glm::mat4 WorldRenderer::LightViewProjection(const ViewMatrices& view) const {
    const float reach = std::clamp(glm::length(view.eye - view.focus) * 0.85f, 30.0f, 220.0f);
    const Vec3 sun = daylight_.towardsSun;
    const glm::mat4 lightView = glm::lookAt(sun * 300.0f, Vec3{0}, Vec3{0, 0, 1});
    // Steady shadows: the light's frame moves with the view in whole texels only.
    const float texel = 2.0f * reach / static_cast<float>(kShadowMapSize);
    glm::vec4 centre = lightView * glm::vec4(view.focus, 1.0f);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    const glm::mat4 projection = glm::ortho(centre.x - reach, centre.x + reach, centre.y - reach,
                                            centre.y + reach, -centre.z - 400.0f, -centre.z + 400.0f);
    return projection * lightView;
}

void WorldRenderer::UseLit(const ShaderProgram& lit, const glm::mat4& viewProjection, const glm::mat4& light,
                           const ViewMatrices& view, Vec3 fog) {
    glUseProgram(lit.id());
    glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(lit.Uniform("uLightViewProjection"), 1, GL_FALSE, &light[0][0]);
    glUniform1f(lit.Uniform("uTime"), now_);
    const Vec3 sun = daylight_.towardsSun;
    glUniform3f(lit.Uniform("uSunDirection"), sun.x, sun.y, sun.z);
    const DayLight& d = daylight_;
    glUniform3f(lit.Uniform("uSunColor"), d.sunColor.x, d.sunColor.y, d.sunColor.z);
    glUniform3f(lit.Uniform("uSkyAmbient"), d.skyAmbient.x, d.skyAmbient.y, d.skyAmbient.z);
    glUniform3f(lit.Uniform("uGroundAmbient"), d.groundAmbient.x, d.groundAmbient.y, d.groundAmbient.z);
    glUniform1f(lit.Uniform("uNight"), d.night);
    glUniform3f(lit.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(lit.Uniform("uFogColor"), fog.x, fog.y, fog.z);
    const float reach = view.farPlane + glm::length(view.eye - view.focus) * 0.3f;
    glUniform2f(lit.Uniform("uFog"), reach * 0.6f, reach);
    glUniform1i(lit.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::Prepare(const FrameScene& scene, const ViewMatrices& view) {
    if (!stillBuilt_ || scene.stillKey != stillKey_) RebuildStill(scene);
    daylight_ = DayLight::At(scene.hour);
    light_ = LightViewProjection(view);
    cameraFrustum_ = ViewFrustum(view.projection * view.view);
    lightFrustum_ = ViewFrustum(light_);
    Collect(scene, view);
    stats_.instances = 0;
    for (int b = 0; b < kOpaqueEnd; ++b) stats_.instances += static_cast<int>(batches_[b].size());
}

// Leaves the asked framebuffer bound, so the caller must bind what it needs next. A query that
// fails leaves the count at 0, which reads as no depth buffer.
bool WorldRenderer::HasDepth(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLint bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    return bits >= 16;
}

void WorldRenderer::Draw(const ViewMatrices& view, int width, int height, GLuint target) {
    stats_.drawCalls = 0;
    Upload();

    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // 1. Shadow map.
    const glm::mat4& light = light_;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depth_.Uniform("uLightViewProjection"), 1, GL_FALSE, &light[0][0]);
    // The ground casts no shadow, and of the buildings only what shades something in sight.
    stats_.drawCalls += still_.DrawCasters(lightFrustum_, cameraFrustum_, daylight_.towardsSun);
    DrawBatches(0, kOpaqueEnd, true);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // 2. Opaque.
    sceneWidth_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScaleX_)));
    sceneHeight_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScaleY_)));
    // With one sample at the output's size there is nothing to resolve: the scene goes straight into the
    // caller's framebuffer when it has a depth buffer.
    drawnInTarget_ = samples_ == 1 && sceneWidth_ == width && sceneHeight_ == height && HasDepth(target);
    if (drawnInTarget_) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    } else {
        EnsureTargets(sceneWidth_, sceneHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    }
    glViewport(0, 0, sceneWidth_, sceneHeight_);
    glClearColor(daylight_.sky.x, daylight_.sky.y, daylight_.sky.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const glm::mat4 viewProjection = view.projection * view.view;
    // Each part with the program its surfaces need; the ground last, under what stands on it. Each goes to
    // the driver's threads as soon as it is issued, so they draw it while this thread shades the next part's
    // vertices.
    UseLit(wallLit_, viewProjection, light, view, daylight_.sky);
    stats_.drawCalls += still_.Draw(cameraFrustum_, StillPart::Walls);
    UseLit(stillLit_, viewProjection, light, view, daylight_.sky);
    stats_.drawCalls += still_.Draw(cameraFrustum_, StillPart::Casters);
    glFlush();
    UseLit(lit_, viewProjection, light, view, daylight_.sky);
    DrawBatches(0, kOpaqueEnd, false);
    stats_.drawCalls += still_.Draw(cameraFrustum_, StillPart::Shiny);
    glFlush();
    UseLit(groundLit_, viewProjection, light, view, daylight_.sky);
    stats_.drawCalls += still_.Draw(cameraFrustum_, StillPart::Ground);

    // 3. Signs.
    const float reach = view.farPlane + glm::length(view.eye - view.focus) * 0.3f;
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stats_.drawCalls +=
        signs_.Draw(movingSigns_, viewProjection, view.eye, daylight_.sky, {reach * 0.6f, reach});

    // 4. Translucent.
    glDepthMask(GL_FALSE);
    UseLit(lit_, viewProjection, light, view, daylight_.sky);
    DrawBatches(kOpaqueEnd, kTranslucentEnd, false);

    // 5. Goal arrows on top of everything.
    glDisable(GL_DEPTH_TEST);
    DrawBatches(kTranslucentEnd, kBatchCount, false);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glFlush();
}

}  // namespace citydrive
