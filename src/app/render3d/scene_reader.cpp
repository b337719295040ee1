#include "app/render3d/scene_reader.h"

#include "app/particle_puffs.h"
#include "app/render3d/object_look.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <typeinfo>

#include "engine/engine.h"
#include "engine/models/animation_player.h"
#include "engine/models/animator.h"
#include "engine/models/camera.h"
#include "engine/models/particle_system.h"
#include "engine/models/renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "hub/all_missions_manager.h"
#include "kit/ai_driving.h"
#include "kit/bike_components.h"
#include "kit/car_components.h"
#include "kit/character_motion.h"
#include "kit/lane_node.h"
#include "kit/street_pedestrian.h"
#include "kit/traffic_light.h"
#include "kit/vehicle_driving.h"
#include "world/look_at_camera_text.h"
#include "world/pedestrian_controller.h"

namespace citydrive {

namespace {

constexpr const char* kArrowShape = "arrow";
/// A solid box collider at least this tall makes a renderer a building.
constexpr float kBuildingHeight = 2.5f;
/// Below this width a building is a wall or fence.
constexpr float kWallThickness = 1.6f;

bool IsCarSized(Vec2 size) {
    return size.x >= 1.4f && size.x <= 3.2f && size.y >= 3.2f && size.y <= 12.0f;
}

float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

GroundKind GroundKindOf(const Renderer& r, Color c, Vec2 size) {
    if (c.a < 0.95f) return GroundKind::Decal;
    if (r.layer >= 1) return std::min(size.x, size.y) <= 0.6f ? GroundKind::Marking : GroundKind::Road;
    if (size.x * size.y > 90000.0f) return GroundKind::Ground;
    if (c.b > c.r + 0.25f && c.b > c.g + 0.15f) return GroundKind::Water;
    if (c.g > c.r + 0.08f && c.g > c.b + 0.05f) return GroundKind::Grass;
    const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    if (spread < 0.06f && c.r > 0.6f && c.r < 0.8f) return GroundKind::Pavement;
    return GroundKind::Lot;
}

bool HasCabin(const GameObject& o) {
    for (const Transform* child : o.transform().children())
        if (child->gameObject().name() == "Cabin" && child->gameObject().GetComponent<Renderer>())
            return true;
    return false;
}

/// A parked car shown for sale: a car-sized actor-layer box with a cabin, or the cabin of one.
const GameObject* DisplayCarOf(const Renderer& r) {
    const GameObject* o = &r.gameObject();
    if (o->name() == "Cabin" && o->transform().parent()) o = &o->transform().parent()->gameObject();
    const Renderer* body = o->GetComponent<Renderer>();
    if (!body || body->layer < 3 || body->renderShape() != RenderShape::Box || !IsCarSized(body->size))
        return nullptr;
    return HasCabin(*o) || o->GetComponent<BoxCollider>() ? o : nullptr;
}

Vec2 WorldSize(const Renderer& r) {
    const Vec3 s = r.transform().lossyScale();
    return {r.size.x * std::abs(s.x), r.size.y * std::abs(s.z)};
}

/// The box collider that gives `o` its height when it is solid and on, watched so that its switching shows.
const BoxCollider* SolidBox(const GameObject& o) {
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    if (box) box->WatchLiveness();
    return box && !box->isTrigger && box->isActiveAndEnabled() ? box : nullptr;
}

/// A label the game keeps parallel to the screen. It turns to face the engine's camera, which looks straight
/// down and never turns, so its own rotation says nothing of the view drawn here: the view faces it.
bool FacesCamera(const GameObject& o) {
    const auto* label = o.GetComponent<LookAtCameraText>();
    return label != nullptr && !label->destroyed();
}

bool HasTrigger(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (const Collider* c = t->gameObject().GetComponent<Collider>(); c && c->isTrigger) return true;
        if (t->gameObject().GetComponent<Renderer>() && t != &o.transform()) break;
    }
    return false;
}

uint64_t Mix(uint64_t h, uint64_t v) {
    return (h ^ v) * 1099511628211ull;
}
uint64_t Bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

/// Traffic in varied colours: a colour for each car picked from its look, so it keeps it.
Color TrafficPaint(uint32_t look) {
    static constexpr Color kPalette[] = {
        {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.35f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.12f, 0.14f, 1},
        {0.2f, 0.6f, 0.3f, 1},    {0.95f, 0.6f, 0.1f, 1},  {0.6f, 0.62f, 0.66f, 1},  {0.45f, 0.2f, 0.6f, 1},
        {0.3f, 0.75f, 0.85f, 1},  {0.55f, 0.1f, 0.15f, 1}};
    return kPalette[(look >> 7) % std::size(kPalette)];
}

bool IsTrafficColour(Color c) {
    return std::abs(c.r - 0.45f) < 0.02f && std::abs(c.g - 0.55f) < 0.02f && std::abs(c.b - 0.7f) < 0.02f;
}

/// Puffs of a particle system in the flat view's pattern (ParticlePuffs), lifted and rising so they read in
/// 3D.
void ReadParticles(const ParticleSystem& ps, std::vector<ParticleItem>& out) {
    static thread_local std::vector<ParticlePuff> puffs;
    ParticlePuffs(ps, puffs);
    const Vec3 origin = ps.transform().position();
    for (const ParticlePuff& p : puffs) {
        ParticleItem puff;
        puff.position = origin + p.offset + Vec3{0, 0.6f + 1.8f * p.life, 0};
        puff.size = std::max(0.15f, ps.startSize * (0.6f + 0.8f * p.life));
        puff.color = ps.startColor;
        puff.color.a *= 0.8f * (1.0f - p.life);
        out.push_back(puff);
    }
}

/// A road's exit node at a traffic light: where the light's head for that approach stands, on the right-hand
/// kerb a little before the node, facing the cars that come. False when the node is at the light itself.
bool PlaceSignal(const LaneNode& node, const TrafficLight& light, SignalItem& signal) {
    const Vec3 at = node.position();
    Vec3 toCentre = light.transform().position() - at;
    toCentre.y = 0;
    if (glm::length(toCentre) < 1e-3f) return false;
    const Vec3 travel = glm::normalize(toCentre);
    const Vec3 right{travel.z, 0, -travel.x};
    // The lane's middle is half a lane from the centre line; the kerb is a lane further.
    constexpr float kToKerb = 3.6f, kBeforeLine = 1.5f;
    signal.position = at + right * kToKerb - travel * kBeforeLine;
    signal.position.y = 0;
    signal.yawDegrees = glm::degrees(std::atan2(-travel.x, -travel.z));
    return true;
}

SignalLamp LampOf(SignalState state) {
    switch (state) {
        case SignalState::Green:
            return SignalLamp::Green;
        case SignalState::Amber:
            return SignalLamp::Amber;
        case SignalState::Red:
            break;
    }
    return SignalLamp::Red;
}

}  // namespace

uint8_t SceneReader::RoleOf(const Component& component) {
    const std::type_info& type = typeid(component);
    auto [it, added] = roles_.try_emplace(&type, kOther);
    if (added) {
        // The kinds read have no subclasses, so an exact type test picks them out; an actor's components
        // are taken with their subclasses, as a cast finds them.
        uint8_t role = type == typeid(LaneNode)         ? kLaneNode
                       : type == typeid(ParticleSystem) ? kParticles
                       : type == typeid(Renderer)       ? kRenderer
                                                        : kOther;
        if (dynamic_cast<const CarComponents*>(&component) ||
            dynamic_cast<const BikeComponents*>(&component) ||
            dynamic_cast<const StreetPedestrian*>(&component) ||
            dynamic_cast<const PedestrianController*>(&component) ||
            dynamic_cast<const CharacterMotion*>(&component))
            role |= kMakesActor;
        if (dynamic_cast<const Rigidbody*>(&component)) role |= kBody;
        it->second = role;
    }
    return it->second;
}

SceneReader::Ancestry SceneReader::AncestryOf(const GameObject& object) {
    Ancestry found;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (const auto& c : o.components()) {
            const uint8_t role = RoleOf(*c);
            if (!(role & (kMakesActor | kBody)) || c->destroyed()) continue;
            if (role & kBody) found.moves = true;
            if (role & kMakesActor) {
                found.actor = &o;
                return found;  // an actor's parts are read with it; nothing more is asked of them
            }
        }
    }
    return found;
}

VehicleKind VehicleKindOf(const std::string& carType, const std::string& handling) {
    if (carType == "taxi") return VehicleKind::Taxi;
    if (carType == "police") return VehicleKind::Police;
    if (carType == "bus") return VehicleKind::Bus;
    if (carType == "van") return VehicleKind::Van;
    if (carType == "moto" || handling == "bike") return VehicleKind::Motorbike;
    if (handling == "sports") return VehicleKind::SportsCar;
    return VehicleKind::Car;
}

float SceneReader::SpeedOf(Motion& m, Vec3 position, float dt, int frame) {
    if (m.seenFrame >= 0 && frame != m.seenFrame && dt > 0) {
        const float d = glm::length(Vec2{position.x - m.last.x, position.z - m.last.z});
        m.speed = d < 5.0f ? d / dt : 0.0f;  // a teleport is no walk
    }
    if (frame != m.seenFrame) {
        m.last = position;
        m.seenFrame = frame;
    }
    return m.speed;
}

bool SceneReader::SourcesHold(Engine& engine, const FrameScene& out) {
    if (walks_ == 0 || engine_ != &engine || contentsEpoch_ != Scene::contentsEpoch() ||
        activationEpoch_ != Scene::activationEpoch() || livenessEpoch_ != Scene::watchedLivenessEpoch() ||
        scenes_[0] != &engine.activeScene() || scenes_[1] != &engine.persistentScene() ||
        out.stillKey != stillKey_)
        return false;
    if (poseEpoch_ == Transform::watchedPoseEpoch()) return true;
    // Only now is it safe to look at the sources: nothing they point at has gone. Something watched moved,
    // though not necessarily a piece of the still city (an ancestor's old child, say).
    for (const StillSource& s : still_)
        if (s.transform->poseStamp() != s.stamp) return false;
    poseEpoch_ = Transform::watchedPoseEpoch();
    return true;
}

void SceneReader::AddActor(const GameObject& actor) {
    ActorSource a{};
    a.object = &actor;
    a.body = actor.GetComponent<Renderer>();
    a.car = actor.GetComponent<CarComponents>();
    a.bike = actor.GetComponent<BikeComponents>();
    if (a.car || a.bike) {
        a.driving = actor.GetComponent<VehicleDriving>();
        a.ai = actor.GetComponent<AiDriving>();
    } else {
        a.mesh = a.body ? a.body : actor.GetComponentInChildren<Renderer>();
        a.pedestrian = actor.GetComponent<PedestrianController>();
        a.street = actor.GetComponent<StreetPedestrian>();
        a.animator = actor.GetComponentInChildren<Animator>();
        a.animation = actor.GetComponentInChildren<AnimationPlayer>();
        a.motion = &motion_[&actor];
    }
    actors_.push_back(a);
}

void SceneReader::Walk(Engine& engine, FrameScene& out) {
    ++walks_;
    engine_ = &engine;
    scenes_[0] = &engine.activeScene();
    scenes_[1] = &engine.persistentScene();
    contentsEpoch_ = Scene::contentsEpoch();
    activationEpoch_ = Scene::activationEpoch();
    lanes_.clear();
    particles_.clear();
    displayCars_.clear();
    props_.clear();
    actors_.clear();
    still_.clear();
    stillPicks_.clear();
    seenActors_.clear();
    uint64_t key = 1469598103934665603ull;
    // One walk over every component, each told apart by its class's role.
    for (const Scene* scene : scenes_) {
        for (Component* component : scene->components()) {
            if (component->destroyed()) continue;
            const uint8_t role = RoleOf(*component) & kRoleMask;
            if (role == kOther) continue;
            if (role == kLaneNode) {
                const auto& node = static_cast<const LaneNode&>(*component);
                const auto* light = dynamic_cast<const TrafficLight*>(node.junction);
                if (!light || light->destroyed()) continue;
                LaneSource lane{&node, light, node.signalPhase, node.isActiveAndEnabled(), false, {}};
                for (const Transform* t : {&node.transform(), &light->transform()})
                    for (const Transform* a = t; a; a = a->parent()) a->WatchPose();
                lane.placed = PlaceSignal(node, *light, lane.signal);
                lanes_.push_back(lane);
                continue;
            }
            // Whether a renderer or particle system is live decides what it is read as; a collider's or a
            // body's switching (traffic far away turns theirs off) does not matter.
            component->WatchLiveness();
            if (!component->isActiveAndEnabled()) continue;
            if (role == kParticles) {
                particles_.push_back(static_cast<const ParticleSystem*>(component));
                continue;
            }
            const auto* r = static_cast<const Renderer*>(component);
            const GameObject& object = r->gameObject();
            // The object a renderer belongs to when it is part of a vehicle or a figure.
            const Ancestry ancestry = AncestryOf(object);
            if (const GameObject* actor = ancestry.actor) {
                // Each vehicle or figure once, whichever of its renderers comes first.
                if (seenActors_.insert(actor).second) AddActor(*actor);
                continue;
            }
            if (const GameObject* display = DisplayCarOf(*r)) {
                if (display == &object) displayCars_.push_back(r);  // else its cabin, drawn with it
                continue;
            }
            const Transform& t = r->transform();
            const BoxCollider* solid = SolidBox(object);
            const float solidHeight = solid ? solid->size.y * std::abs(t.lossyScale().y) : 0.0f;
            const bool still = !ancestry.moves;
            const bool ground = r->layer <= 1 && still && r->shape != kArrowShape;
            if (!ground && !(r->layer == 2 && still && solid && solidHeight >= kBuildingHeight &&
                             r->renderShape() == RenderShape::Box)) {
                props_.push_back({r, solid, HasTrigger(object), still, FacesCamera(object)});
                continue;
            }
            const Vec3 p = t.position();
            still_.push_back({&t, t.poseStamp()});
            for (const Transform* a = &t; a; a = a->parent()) a->WatchPose();
            stillPicks_.push_back({r, p, solidHeight, ground});
            key = Mix(Mix(Mix(key, reinterpret_cast<uintptr_t>(r)), Bits(p.x)), Bits(p.z));
            if (!ground) key = Mix(key, Bits(solidHeight));
        }
    }
    // A FrameScene is new to the still city while its key is 0, so the key never is.
    stillKey_ = key ? key : 1;
    poseEpoch_ = signalPoseEpoch_ = Transform::watchedPoseEpoch();
    livenessEpoch_ = Scene::watchedLivenessEpoch();
    // The pieces are made only for a still city `out` does not hold yet: a walk for a change elsewhere (a car
    // come, a body switched off) keeps them.
    if (out.stillKey != stillKey_) ReadStill(out);
    // Figures that are gone take their steps with them, once there are many: one only hidden a while keeps
    // its last step, however often the walks come.
    if (motion_.size() > 2 * seenActors_.size() + 256)
        for (auto it = motion_.begin(); it != motion_.end();)
            it = seenActors_.count(it->first) ? std::next(it) : motion_.erase(it);
}

void SceneReader::ReadStill(FrameScene& out) const {
    out.ground.clear();
    out.buildings.clear();
    out.stillSources.clear();
    int order = 0;
    for (const StillPick& pick : stillPicks_) {
        const Renderer& r = *pick.renderer;
        const float yaw = YawOf(r.transform().rotation());
        const Vec2 size = WorldSize(r);
        const Color color = r.drawColor();
        out.stillSources.push_back(&r);
        if (pick.ground) {
            GroundPiece g;
            g.kind = GroundKindOf(r, color, size);
            g.center = pick.position;
            g.size = size;
            g.yawDegrees = yaw;
            g.color = color;
            g.order = order++;
            g.label = r.shownLabel();
            g.circle = r.renderShape() == RenderShape::Circle;
            out.ground.push_back(g);
            continue;
        }
        BuildingPiece b;
        b.center = pick.position;
        b.size = {size.x, pick.solidHeight, size.y};
        b.yawDegrees = yaw;
        b.color = color;
        b.label = r.shownLabel();
        b.wall = std::min(size.x, size.y) < kWallThickness;
        out.buildings.push_back(b);
    }
    out.stillKey = stillKey_;
}

bool SceneReader::ReadProps(std::vector<PropItem>& out) const {
    for (const PropSource& source : props_) {
        const Renderer& r = *source.renderer;
        const Transform& t = r.transform();
        const BoxCollider* solid = source.solid;
        const float solidHeight = solid ? solid->size.y * std::abs(t.lossyScale().y) : 0.0f;
        if (source.still && r.layer == 2 && solid && solidHeight >= kBuildingHeight &&
            r.renderShape() == RenderShape::Box)
            return false;  // scaled up into a building
        const Vec2 size = WorldSize(r);
        const Color color = r.drawColor();
        PropItem prop;
        prop.position = t.position();
        prop.size = size;
        prop.rotation = t.rotation();
        prop.yawDegrees = YawOf(prop.rotation);
        prop.color = color;
        prop.label = r.shownLabel();
        prop.facesCamera = source.facesCamera;
        const bool circle = r.renderShape() == RenderShape::Circle;
        prop.round = circle;
        if (r.shape == kArrowShape) {
            prop.kind = PropKind::Arrow;
        } else if (color.a < 0.95f && (circle || source.trigger)) {
            prop.kind = PropKind::Marker;
        } else if (circle && source.trigger) {
            prop.kind = PropKind::Coin;
        } else if (circle && color.g > color.r + 0.15f && color.g > color.b + 0.1f &&
                   Luminance(color) < 0.4f) {
            prop.kind = PropKind::Tree;
        } else if (circle) {
            prop.kind = PropKind::Disc;
            // A solid one stands as tall as its collider (a pole, a hydrant); else as wide as it is.
            prop.height =
                solidHeight > 0 ? solidHeight : std::clamp(std::max(size.x, size.y) * 0.5f, 0.1f, 1.2f);
        } else {
            prop.kind = PropKind::Block;
            prop.height =
                solidHeight > 0 ? solidHeight : std::clamp(std::min(size.x, size.y) * 0.6f, 0.05f, 1.0f);
            if (color.a < 0.95f) prop.height = 0.05f;
        }
        out.push_back(prop);
    }
    return true;
}

void SceneReader::ReadActor(const ActorSource& a, FrameScene& out, bool inMission, int frame) const {
    const Transform& t = a.object->transform();
    const Vec3 p = t.position();
    const float yaw = YawOf(t.rotation());
    const Color color = a.body ? a.body->drawColor() : Color::White();
    if (a.car || a.bike) {
        VehicleItem v;
        v.id = a.object;
        v.look = ObjectLook(*a.object, lookSeed_);
        v.kind =
            VehicleKindOf(a.car ? a.car->carType : a.bike->carType, a.driving ? a.driving->handling : "");
        v.pose = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3{p.x, p.y, p.z}), glm::radians(yaw), kUp);
        v.paint = IsTrafficColour(color) ? TrafficPaint(v.look) : color;
        if (a.body) v.size = WorldSize(*a.body);
        if (const VehicleDriving* driving = a.driving) {
            v.steerDegrees = driving->steerInput * driving->maxSteerAngle;
            v.forwardSpeed = driving->forwardSpeed;
            v.braking = driving->brakeInput > 0.1f ||
                        (driving->throttleInput < -0.1f && driving->forwardSpeed > 0.3f);
            v.skidding = driving->isSkidding;
            v.impacts = driving->impactCount;
            v.impactSpeed = driving->lastImpactSpeed;
            v.impactPoint = driving->lastImpactPoint;
        }
        const bool driven = a.ai && a.ai->vehicleStatus == VehicleStatus::Player;
        v.siren = v.kind == VehicleKind::Police && driven && inMission;
        v.ridden = driven || (a.ai && (a.ai->vehicleStatus == VehicleStatus::AI ||
                                       a.ai->vehicleStatus == VehicleStatus::MissionAi));
        out.vehicles.push_back(v);
        return;
    }
    FigureItem f;
    f.id = a.object;
    f.look = ObjectLook(*a.object, lookSeed_);
    f.position = p;
    f.yawDegrees = yaw;
    f.clothes = a.mesh ? a.mesh->drawColor() : Color::White();
    const float speed = SpeedOf(*a.motion, p, out.deltaTime, frame);
    static const std::string kNoMotion;
    const std::string* motion = a.pedestrian ? &a.pedestrian->currentAnimtion : &kNoMotion;
    if (motion->empty() && a.animator) motion = &a.animator->state();
    if ((motion->empty() || *motion == "idle") && a.animation && a.animation->isPlaying())
        motion = &a.animation->currentClip();
    if (a.street && a.street->runOver)
        f.pose = FigurePose::Down;
    else if (*motion == "wave")
        f.pose = FigurePose::Wave;
    else if (*motion == "walk" || speed > 0.4f)
        f.pose = FigurePose::Walk;
    out.figures.push_back(f);
}

bool SceneReader::ReadMoving(FrameScene& out, bool inMission, int frame) {
    out.vehicles.clear();
    out.figures.clear();
    out.props.clear();
    out.particles.clear();
    out.signals.clear();
    if (!ReadProps(out.props)) return false;
    if (signalPoseEpoch_ != Transform::watchedPoseEpoch()) {  // something watched moved: a light, perhaps
        for (LaneSource& lane : lanes_) lane.placed = PlaceSignal(*lane.node, *lane.light, lane.signal);
        signalPoseEpoch_ = Transform::watchedPoseEpoch();
    }
    for (const LaneSource& lane : lanes_) {
        // A live node stands on an active object until objects' activation changes, which walks again.
        if (!lane.placed || (!lane.live && !lane.node->gameObject().activeInHierarchy())) continue;
        SignalItem& signal = out.signals.emplace_back(lane.signal);
        signal.lamp = LampOf(lane.light->State(lane.phase));
    }
    for (const ParticleSystem* ps : particles_)
        if (ps->IsAlive() && std::isfinite(ps->elapsed())) ReadParticles(*ps, out.particles);
    for (const Renderer* r : displayCars_) {
        const Transform& t = r->transform();
        const Vec3 p = t.position();
        VehicleItem v;
        v.kind = r->label == "Roadster" || r->label == "Supercar" ? VehicleKind::SportsCar : VehicleKind::Car;
        v.id = &r->gameObject();
        v.pose = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3{p.x, 0, p.z}),
                             glm::radians(YawOf(t.rotation())), kUp);
        v.paint = r->drawColor();
        v.size = WorldSize(*r);
        v.label = r->shownLabel();
        out.vehicles.push_back(v);
    }
    for (const ActorSource& a : actors_) ReadActor(a, out, inMission, frame);
    return true;
}

void SceneReader::Read(Engine& engine, FrameScene& out) {
    lookSeed_ = engine.random().seed();
    out.time = engine.time().elapsed();
    out.deltaTime = engine.time().delta();
    const int frame = engine.time().frames();
    if (const Camera* camera = Camera::Main()) out.sky = camera->background;
    const AllMissionsManager* hub = MissionHub();
    const bool inMission = hub && hub->inMission;
    if (!SourcesHold(engine, out)) Walk(engine, out);
    if (!ReadMoving(out, inMission, frame)) {
        Walk(engine, out);
        ReadMoving(out, inMission, frame);
    }
}

}  // namespace citydrive
