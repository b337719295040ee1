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
//   - live particle systems become puffs.
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "app/render3d/frame_scene.h"

namespace citydrive {

class Component;
class Engine;
class GameObject;

class SceneReader {
  public:
    /// Fills `out` from the engine's active and persistent scenes.
    void Read(Engine& engine, FrameScene& out);

  private:
    struct Motion {
        Vec3 last{0};
        float speed = 0;
        int seenFrame = -1;
    };
    /// What a component's class means to the reader, worked out the first time the class is met: the walk
    /// visits every component of a big city each frame, and type tests and casts that fail cost most of it.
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
    float SpeedOf(const void* id, Vec3 position, float dt, int frame);

    std::unordered_map<const std::type_info*, uint8_t> roles_;
    std::unordered_map<const void*, Motion> motion_;
    std::unordered_set<const void*> seenActors_;
};

/// The model for a vehicle type key ("taxi", "police", "bus", "van", "moto"...) and handling preset.
VehicleKind VehicleKindOf(const std::string& carType, const std::string& handling);

}  // namespace citydrive
