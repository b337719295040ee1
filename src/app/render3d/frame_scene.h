#pragma once
// What the 3D view shows in one frame, read from the scene's objects (see SceneReader): the still city,
// the vehicles, the figures, the markers and loose props, the particle effects and the goal arrows. Plain
// data, so the reading and the drawing are tested apart.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class Renderer;
class ParticleSystem;

/// The vehicle models the view has.
enum class VehicleKind : uint8_t { Car, SportsCar, Taxi, Police, Bus, Van, Motorbike, Count };

/// How one piece of the still city is drawn.
enum class GroundKind : uint8_t {
    Ground,    ///< the land under everything
    Road,      ///< asphalt
    Marking,   ///< paint on a road (centre lines)
    Pavement,  ///< raised walkway with kerbs
    Grass,
    Water,
    Lot,    ///< any other paved or sandy area
    Decal,  ///< a translucent painted area (taxi stand, sales desk)
};

struct GroundPiece {
    GroundKind kind = GroundKind::Lot;
    Vec3 center{0};
    Vec2 size{1};  ///< width (x) and length (z), world units
    float yawDegrees = 0;
    Color color;
    int order = 0;  ///< scene order among the ground pieces (later ones lie on top)
    std::string label;
    bool circle = false;
};

struct BuildingPiece {
    Vec3 center{0};  ///< middle of the footprint on the ground
    Vec3 size{1};    ///< width, height, length
    float yawDegrees = 0;
    Color color;
    std::string label;
    bool wall = false;  ///< a thin wall or fence rather than a house
};

struct VehicleItem {
    VehicleKind kind = VehicleKind::Car;
    const void* id = nullptr;  ///< the vehicle's object, to keep its wheel turn between frames
    uint32_t look = 0;         ///< picks its paint when it is traffic (ObjectLook)
    glm::mat4 pose{1.0f};      ///< ground position and heading
    Vec2 size{2, 4.4f};        ///< width and length from the scene
    Color paint;
    float steerDegrees = 0;  ///< front wheel angle, positive to the right
    float forwardSpeed = 0;  ///< m/s along the heading
    bool braking = false;
    bool skidding = false;
    bool siren = false;   ///< the light bar flashes
    bool ridden = false;  ///< a motorbike with its rider on
    std::string label;
    int impacts = 0;        ///< collisions it has had (a new one throws sparks)
    float impactSpeed = 0;  ///< speed of the last, m/s
    Vec3 impactPoint{0};    ///< where the last touched
    float damage = 0;       ///< 0 (as new) .. 1 (badly dented): dents, and smoke from the bonnet past a point
};

enum class FigurePose : uint8_t { Idle, Walk, Wave, Down };

struct FigureItem {
    const void* id = nullptr;
    uint32_t look = 0;  ///< picks its skin, trousers and stride (ObjectLook)
    Vec3 position{0};
    float yawDegrees = 0;
    Color clothes;
    FigurePose pose = FigurePose::Idle;
    float scale = 1.3f;  ///< figures are drawn a little larger than life so they read from above
};

enum class PropKind : uint8_t {
    Block,   ///< a box standing on the ground (crates, barriers, tape)
    Marker,  ///< a glowing ring and light column (mission starters, checkpoints, goals)
    Coin,    ///< a spinning pickup
    Tree,
    Arrow,  ///< a goal arrow floating over the player
    Disc,   ///< a round thing on the ground (cones, balls, platforms)
};

struct PropItem {
    PropKind kind = PropKind::Block;
    Vec3 position{0};
    Vec2 size{1};
    float height = 1;
    float yawDegrees = 0;
    Quat rotation{1, 0, 0, 0};  ///< its whole turn (a knocked-over tree or pole lies on its side)
    Color color;
    std::string label;
    bool round = false;        ///< a circle in the scene (a box otherwise)
    bool facesCamera = false;  ///< kept parallel to the screen (a price tag): a board facing the eye
};

/// The lamp a traffic light shows to one approach.
enum class SignalLamp : uint8_t { Green, Amber, Red };

/// A traffic light's head for one approach road, standing at its right-hand kerb before the stop line.
struct SignalItem {
    Vec3 position{0};      ///< foot of the pole
    float yawDegrees = 0;  ///< the way the lamps face (towards the traffic that comes)
    SignalLamp lamp = SignalLamp::Red;
};

struct ParticleItem {
    Vec3 position{0};
    float size = 1;
    Color color;
};

struct FrameScene {
    std::vector<const Renderer*> stillSources;  ///< the renderers the still city was made from, in order
    std::vector<GroundPiece> ground;
    std::vector<BuildingPiece> buildings;
    std::vector<VehicleItem> vehicles;
    std::vector<FigureItem> figures;
    std::vector<PropItem> props;
    std::vector<ParticleItem> particles;
    std::vector<SignalItem> signals;
    Color sky{0.55f, 0.75f, 0.95f, 1};
    float time = 0;         ///< scene time, seconds (animations, flashing)
    float deltaTime = 0;    ///< seconds since the last frame
    uint64_t stillKey = 0;  ///< changes whenever the still city does
};

}  // namespace citydrive
