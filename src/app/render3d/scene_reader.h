#pragma once
// Reads the scene's objects into what the 3D view draws. Nothing in the scene says "building" or "road":
// the reader infers it from the data the flat view uses, so every scene that draws flat also draws in 3D.
//   - a vehicle is an object with the kit's car or bike components (its model from the type key and the
//     handling preset); a car-sized box on the actor layer with a "Cabin" child is a parked display car;
//   - a figure is an object with a street pedestrian, a pedestrian controller or the walking character;
//   - ground layer (0) and road layer (1) renderers make the still ground: roads, thin road paint,
//     pavements, grass and water told apart by colour;
//   - a box on the props layer with a solid box collider of some height is a building (height from the
//     collider); thin ones are walls;
//   - translucent circles and boxes with trigger volumes are glowing markers, "arrow" shapes goal arrows,
//     solid circles trees, coins or discs; everything else a block of modest height;
//   - live particle systems become puffs;
//   - a renderer whose object is kept parallel to the screen (LookAtCameraText) is a board facing the eye.
// Sorting a big city's components into those kinds is most of the work, and it only changes with the
// scene's shape, so it is done in a walk over every component that is kept (the sources) and repeated only
// when objects come, go, move in the hierarchy or are activated or deactivated, a renderer, particle system
// or the collider a building stands to is switched on or off, a piece of the still city moves or a prop
// grows into a building. Each frame then reads the sources' poses, colours and states alone. The fields a
// renderer is sorted by (layer, shape, size, its colliders' trigger flags) come from the scene file and do
// not change in play.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "app/render3d/frame_scene.h"

namespace citydrive {

class AiDriving;
class AnimationPlayer;
class Animator;
class BikeComponents;
class BoxCollider;
class CarComponents;
class Component;
class Engine;
class GameObject;
class LaneNode;
class PedestrianController;
class Scene;
class StreetPedestrian;
class Transform;
class TrafficLight;
class VehicleDriving;

class SceneReader {
  public:
    /// Fills `out` from the engine's active and persistent scenes. The still city's lists (ground,
    /// buildings, stillSources) are left as they are when `out.stillKey` already names the still city the
    /// scene has: a FrameScene read again each frame keeps them, a new one has them filled.
    void Read(Engine& engine, FrameScene& out);
    /// Walks over every component of the scenes so far (the first read, and each change of their shape).
    int walks() const { return walks_; }

  private:
    struct Motion {
        Vec3 last{0};
        float speed = 0;
        int seenFrame = -1;
    };
    /// What a component's class means to the reader, worked out the first time the class is met: the walk
    /// visits every component of a big city, and type tests and casts that fail cost most of it.
    enum Role : uint8_t {
        kOther = 0,
        kLaneNode = 1,
        kParticles = 2,
        kRenderer = 3,
        kRoleMask = 3,
        kMakesActor = 4,  ///< a vehicle's or a figure's own component (the class or one derived from it)
        kBody = 8,        ///< a rigidbody: what it is on moves
    };
    uint8_t RoleOf(const Component& component);
    /// What `object` and its ancestors make of it, found in one walk up its parents.
    struct Ancestry {
        const GameObject* actor = nullptr;  ///< the nearest with a live vehicle or figure component
        bool moves = false;                 ///< one of them has a live rigidbody
    };
    Ancestry AncestryOf(const GameObject& object);

    /// A road's exit node at a traffic light, with where its light's head stands (watched, so kept while
    /// nothing watched moves).
    struct LaneSource {
        const LaneNode* node;
        const TrafficLight* light;
        int32_t phase;
        bool live;    ///< the node was live at the walk
        bool placed;  ///< it has a head (it is not at the light itself)
        SignalItem signal;
    };
    /// A renderer of the still city, with the pose stamp it was read at: a new stamp means it moved.
    struct StillSource {
        const Transform* transform;
        uint64_t stamp;
    };
    /// A renderer of the still city as the walk found it.
    struct StillPick {
        const Renderer* renderer;
        Vec3 position;
        float solidHeight;
        bool ground;  ///< a ground piece, else a building
    };
    struct PropSource {
        const Renderer* renderer;
        const BoxCollider* solid;  ///< its solid box collider, whose height it stands to
        bool trigger;              ///< it or an ancestor below the next renderer has a trigger volume
        bool still;                ///< nothing it is on moves
        bool facesCamera;          ///< its object keeps it parallel to the screen
    };
    /// A vehicle or figure and its components, looked up once.
    struct ActorSource {
        const GameObject* object;
        const Renderer* body;
        const Renderer* mesh;  ///< the renderer whose colour a figure's clothes take
        const CarComponents* car;
        const BikeComponents* bike;
        const VehicleDriving* driving;
        const AiDriving* ai;
        const PedestrianController* pedestrian;
        const StreetPedestrian* street;
        const Animator* animator;
        const AnimationPlayer* animation;
        Motion* motion;  ///< in motion_, where it outlives a new walk
    };

    /// Whether the sources still describe the scenes `out` is read from.
    bool SourcesHold(Engine& engine, const FrameScene& out);
    /// Sorts every component into the sources and fills the still city's lists of `out`.
    void Walk(Engine& engine, FrameScene& out);
    void AddActor(const GameObject& actor);
    /// Makes the still city's pieces of `out` from the walk's picks.
    void ReadStill(FrameScene& out) const;
    /// Fills the lists that change each frame from the sources; false when a prop has grown into a
    /// building, so the sources no longer hold.
    bool ReadMoving(FrameScene& out, bool inMission, int frame);
    bool ReadProps(std::vector<PropItem>& out) const;
    void ReadActor(const ActorSource& a, FrameScene& out, bool inMission, int frame) const;
    static float SpeedOf(Motion& m, Vec3 position, float dt, int frame);

    uint32_t lookSeed_ = 0;  ///< the run's seed, which the actors' looks mix in
    std::unordered_map<const std::type_info*, uint8_t> roles_;
    std::unordered_map<const void*, Motion> motion_;
    std::unordered_set<const void*> seenActors_;

    const Engine* engine_ = nullptr;
    const Scene* scenes_[2] = {nullptr, nullptr};
    uint64_t contentsEpoch_ = 0, activationEpoch_ = 0, livenessEpoch_ = 0;
    uint64_t poseEpoch_ = 0;  ///< Transform::watchedPoseEpoch when the still city was last seen in place
    uint64_t signalPoseEpoch_ = 0;  ///< Transform::watchedPoseEpoch when the lights' heads were placed
    uint64_t stillKey_ = 0;
    int walks_ = 0;
    std::vector<LaneSource> lanes_;
    std::vector<const ParticleSystem*> particles_;
    std::vector<const Renderer*> displayCars_;
    std::vector<PropSource> props_;
    std::vector<ActorSource> actors_;
    std::vector<StillSource> still_;  ///< watched, with their ancestors
    std::vector<StillPick> stillPicks_;
};

/// The model for a vehicle type key ("taxi", "police", "bus", "van", "moto"...) and handling preset.
VehicleKind VehicleKindOf(const std::string& carType, const std::string& handling);

}  // namespace citydrive
