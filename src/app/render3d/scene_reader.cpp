#include "app/render3d/scene_reader.h"

#include "app/particle_puffs.h"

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

const BoxCollider* SolidBox(const GameObject& o) {
    const BoxCollider* box = o.GetComponent<BoxCollider>();
    return box && !box->isTrigger && box->isActiveAndEnabled() ? box : nullptr;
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

/// Traffic in varied colours: a colour for each car picked from its object's address, so it keeps it.
Color TrafficPaint(const void* id) {
    static constexpr Color kPalette[] = {
        {0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.35f, 0.8f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.12f, 0.12f, 0.14f, 1},
        {0.2f, 0.6f, 0.3f, 1},    {0.95f, 0.6f, 0.1f, 1},  {0.6f, 0.62f, 0.66f, 1},  {0.45f, 0.2f, 0.6f, 1},
        {0.3f, 0.75f, 0.85f, 1},  {0.55f, 0.1f, 0.15f, 1}};
    const uint64_t h = Mix(1469598103934665603ull, reinterpret_cast<uintptr_t>(id) >> 4);
    return kPalette[(h >> 7) % std::size(kPalette)];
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

/// A road's exit node at a traffic light: the light's head for that approach, on the right-hand kerb a
/// little before the node, facing the cars that come.
void ReadSignal(const LaneNode& node, std::vector<SignalItem>& out) {
    const auto* light = dynamic_cast<const TrafficLight*>(node.junction);
    if (!light || light->destroyed() || !node.gameObject().activeInHierarchy()) return;
    const Vec3 at = node.transform().position();
    Vec3 toCentre = light->transform().position() - at;
    toCentre.y = 0;
    if (glm::length(toCentre) < 1e-3f) return;
    const Vec3 travel = glm::normalize(toCentre);
    const Vec3 right{travel.z, 0, -travel.x};
    // The lane's middle is half a lane from the centre line; the kerb is a lane further.
    constexpr float kToKerb = 3.6f, kBeforeLine = 1.5f;
    SignalItem signal;
    signal.position = at + right * kToKerb - travel * kBeforeLine;
    signal.position.y = 0;
    signal.yawDegrees = glm::degrees(std::atan2(-travel.x, -travel.z));
    switch (light->State(node.signalPhase)) {
        case SignalState::Green:
            signal.lamp = SignalLamp::Green;
            break;
        case SignalState::Amber:
            signal.lamp = SignalLamp::Amber;
            break;
        case SignalState::Red:
            signal.lamp = SignalLamp::Red;
            break;
    }
    out.push_back(signal);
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

float SceneReader::SpeedOf(const void* id, Vec3 position, float dt, int frame) {
    Motion& m = motion_[id];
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

void SceneReader::Read(Engine& engine, FrameScene& out) {
    out.ground.clear();
    out.buildings.clear();
    out.vehicles.clear();
    out.figures.clear();
    out.props.clear();
    out.particles.clear();
    out.signals.clear();
    out.stillSources.clear();
    out.time = engine.time().elapsed();
    out.deltaTime = engine.time().delta();
    const int frame = engine.time().frames();
    if (const Camera* camera = Camera::Main()) out.sky = camera->background;

    const AllMissionsManager* hub = MissionHub();
    const bool inMission = hub && hub->inMission;
    uint64_t key = 1469598103934665603ull;
    int order = 0;
    std::vector<const GameObject*> actors;

    seenActors_.clear();
    // One walk over every component, each told apart by its class's role.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (Component* component : scene->components()) {
            if (component->destroyed()) continue;
            const uint8_t role = RoleOf(*component) & kRoleMask;
            if (role == kOther) continue;
            if (role == kLaneNode) {
                ReadSignal(static_cast<const LaneNode&>(*component), out.signals);
                continue;
            }
            if (!component->isActiveAndEnabled()) continue;
            if (role == kParticles) {
                const auto& ps = static_cast<const ParticleSystem&>(*component);
                if (ps.IsAlive() && std::isfinite(ps.elapsed())) ReadParticles(ps, out.particles);
                continue;
            }
            auto* r = static_cast<Renderer*>(component);
            const GameObject& object = r->gameObject();
            // The object a renderer belongs to when it is part of a vehicle or a figure.
            const Ancestry ancestry = AncestryOf(object);
            if (const GameObject* actor = ancestry.actor) {
                // Each vehicle or figure once, whichever of its renderers comes first.
                if (seenActors_.insert(actor).second) actors.push_back(actor);
                continue;
            }
            const Transform& t = r->transform();
            const Vec3 p = t.position();
            const float yaw = YawOf(t.rotation());
            const Vec2 size = WorldSize(*r);
            const Color color = r->drawColor();
            if (const GameObject* display = DisplayCarOf(*r)) {
                if (display != &object) continue;  // its cabin
                VehicleItem v;
                v.kind = r->label == "Roadster" || r->label == "Supercar" ? VehicleKind::SportsCar
                                                                          : VehicleKind::Car;
                v.id = &object;
                v.pose =
                    glm::rotate(glm::translate(glm::mat4(1.0f), Vec3{p.x, 0, p.z}), glm::radians(yaw), kUp);
                v.paint = color;
                v.size = size;
                v.label = r->label;
                out.vehicles.push_back(v);
                continue;
            }
            const BoxCollider* solid = SolidBox(object);
            const float solidHeight = solid ? solid->size.y * std::abs(t.lossyScale().y) : 0.0f;
            const bool still = !ancestry.moves;
            if (r->layer <= 1 && still && r->shape != kArrowShape) {
                GroundPiece g;
                g.kind = GroundKindOf(*r, color, size);
                g.center = p;
                g.size = size;
                g.yawDegrees = yaw;
                g.color = color;
                g.order = order++;
                g.label = r->label;
                g.circle = r->renderShape() == RenderShape::Circle;
                out.ground.push_back(g);
                out.stillSources.push_back(r);
                key = Mix(Mix(Mix(key, reinterpret_cast<uintptr_t>(r)), Bits(p.x)), Bits(p.z));
                continue;
            }
            if (r->layer == 2 && still && solid && solidHeight >= kBuildingHeight &&
                r->renderShape() == RenderShape::Box) {
                BuildingPiece b;
                b.center = p;
                b.size = {size.x, solidHeight, size.y};
                b.yawDegrees = yaw;
                b.color = color;
                b.label = r->label;
                b.wall = std::min(size.x, size.y) < kWallThickness;
                out.buildings.push_back(b);
                out.stillSources.push_back(r);
                key = Mix(Mix(Mix(Mix(key, reinterpret_cast<uintptr_t>(r)), Bits(p.x)), Bits(p.z)),
                          Bits(solidHeight));
                continue;
            }
            PropItem prop;
            prop.position = p;
            prop.size = size;
            prop.yawDegrees = yaw;
            prop.color = color;
            prop.label = r->label;
            const bool circle = r->renderShape() == RenderShape::Circle;
            prop.round = circle;
            if (r->shape == kArrowShape) {
                prop.kind = PropKind::Arrow;
            } else if (color.a < 0.95f && (circle || HasTrigger(object))) {
                prop.kind = PropKind::Marker;
            } else if (circle && HasTrigger(object)) {
                prop.kind = PropKind::Coin;
            } else if (circle && color.g > color.r + 0.15f && color.g > color.b + 0.1f &&
                       Luminance(color) < 0.4f) {
                prop.kind = PropKind::Tree;
            } else if (circle) {
                prop.kind = PropKind::Disc;
                prop.height = std::clamp(std::max(size.x, size.y) * 0.5f, 0.1f, 1.2f);
            } else {
                prop.kind = PropKind::Block;
                prop.height =
                    solidHeight > 0 ? solidHeight : std::clamp(std::min(size.x, size.y) * 0.6f, 0.05f, 1.0f);
                if (color.a < 0.95f) prop.height = 0.05f;
            }
            out.props.push_back(prop);
        }
    }
    out.stillKey = key;

    for (const GameObject* actor : actors) {
        const Transform& t = actor->transform();
        const Vec3 p = t.position();
        const float yaw = YawOf(t.rotation());
        const Renderer* body = actor->GetComponent<Renderer>();
        const Color color = body ? body->drawColor() : Color::White();
        if (auto* car = actor->GetComponent<CarComponents>(); car || actor->GetComponent<BikeComponents>()) {
            const auto* bike = actor->GetComponent<BikeComponents>();
            const auto* driving = actor->GetComponent<VehicleDriving>();
            const auto* ai = actor->GetComponent<AiDriving>();
            VehicleItem v;
            v.id = actor;
            v.kind = VehicleKindOf(car ? car->carType : bike->carType, driving ? driving->handling : "");
            v.pose =
                glm::rotate(glm::translate(glm::mat4(1.0f), Vec3{p.x, p.y, p.z}), glm::radians(yaw), kUp);
            v.paint = IsTrafficColour(color) ? TrafficPaint(actor) : color;
            if (body) v.size = WorldSize(*body);
            if (driving) {
                v.steerDegrees = driving->steerInput * driving->maxSteerAngle;
                v.forwardSpeed = driving->forwardSpeed;
                v.braking = driving->brakeInput > 0.1f ||
                            (driving->throttleInput < -0.1f && driving->forwardSpeed > 0.3f);
                v.skidding = driving->isSkidding;
            }
            const bool driven = ai && ai->vehicleStatus == VehicleStatus::Player;
            v.siren = v.kind == VehicleKind::Police && driven && inMission;
            v.ridden = driven || (ai && (ai->vehicleStatus == VehicleStatus::AI ||
                                         ai->vehicleStatus == VehicleStatus::MissionAi));
            out.vehicles.push_back(v);
            continue;
        }
        FigureItem f;
        f.id = actor;
        f.position = p;
        f.yawDegrees = yaw;
        const Renderer* mesh = body ? body : actor->GetComponentInChildren<Renderer>();
        f.clothes = mesh ? mesh->drawColor() : Color::White();
        const float speed = SpeedOf(actor, p, out.deltaTime, frame);
        std::string motion;
        if (const auto* pc = actor->GetComponent<PedestrianController>()) motion = pc->currentAnimtion;
        if (motion.empty())
            if (const auto* anim = actor->GetComponentInChildren<Animator>()) motion = anim->state();
        if (motion.empty() || motion == "idle")
            if (const auto* player = actor->GetComponentInChildren<AnimationPlayer>();
                player && player->isPlaying())
                motion = player->currentClip();
        if (const auto* sp = actor->GetComponent<StreetPedestrian>(); sp && sp->runOver)
            f.pose = FigurePose::Down;
        else if (motion == "wave")
            f.pose = FigurePose::Wave;
        else if (motion == "walk" || speed > 0.4f)
            f.pose = FigurePose::Walk;
        out.figures.push_back(f);
    }
}

}  // namespace citydrive
