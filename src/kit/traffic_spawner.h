#pragma once
// Keeps the streets around the player busy: up to `carCount` traffic cars and `pedestrianCount` street
// pedestrians from its pools are kept active near the player. Every `checkInterval` seconds of physics time
// it takes away pooled cars and pedestrians that are far (`despawnDistance`) and out of view, and cars held
// up behind others for `stuckRemoveSeconds` wherever the camera does not see them, then places new ones at
// free lane nodes (sidewalk nodes for pedestrians) between `minSpawnDistance` and `maxSpawnDistance` that the
// camera does not see (never at a road's stop line before a junction). Cars the player drives or has left
// standing, and mission cars, are never taken away while near; a run-over pedestrian is never used again.
// Choices use the engine's random generator, so a seeded run repeats exactly.
//
// Level of detail: every few physics steps the pooled cars and pedestrians farther than `physicsRadius` +
// `physicsRadiusMargin` from the player and out of view give up their bodies and follow their lanes and
// sidewalks through their transforms (no ray casts, no physics island); within `physicsRadius`, or once in
// view, they take their bodies back with the speed they have. The margin keeps one at the edge from switching
// back and forth.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class AiDriving;
class LaneNode;
class StreetPedestrian;
class TrafficZone;

class TrafficSpawner : public Component {
  public:
    std::vector<GameObject*> carPool;  ///< traffic cars it may place (inactive ones wait); default none
    std::vector<GameObject*> pedestrianPool;  ///< street pedestrians it may place; default none
    int32_t carCount = 8;                     ///< cars kept around the player, default 8
    int32_t pedestrianCount = 12;             ///< pedestrians kept around the player, default 12
    float minSpawnDistance = 45.0f;           ///< nearest a new one appears to the player, metres, default 45
    float maxSpawnDistance = 90.0f;           ///< farthest a new one appears, metres, default 90
    float despawnDistance = 110.0f;  ///< beyond this (and out of view) one is taken away, metres, default 110
    float stuckRemoveSeconds = 30.0f;  ///< a car held up this long is taken away when out of view, however
                                       ///< near, seconds, default 30 (clears a knot nobody sees)
    float checkInterval = 0.5f;        ///< physics seconds between passes, default 0.5
    float viewAspect = 16.0f / 9.0f;   ///< screen width over height, for what the camera sees, default 16/9
    float viewMargin = 6.0f;   ///< the seen area is taken this much larger on every side, metres, default 6
    float clearRadius = 3.5f;  ///< a spawn point must have no solid body this close, metres, default 3.5
    float physicsRadius = 70.0f;  ///< nearer than this to the player (or in view) on full physics, metres,
                                  ///< default 70
    float physicsRadiusMargin = 10.0f;  ///< farther than physicsRadius plus this (and out of view) without a
                                        ///< body, metres, default 10
    float farDetailRadius = 250.0f;     ///< without a body and farther than this, they move a quarter as
                                        ///< often (as far each time), metres, default 250
    std::vector<TrafficZone*> zones;    ///< districts, in order: the first that holds the player scales
                                        ///< carCount and pedestrianCount by its densities; default none

    void FixedUpdate() override;

    /// One pass now (also what the timer runs).
    void Refresh();
    /// Whether the camera (or, without one, the area around the player) shows `point`.
    bool InView(const Vec3& point) const;
    int32_t activeCars() const;
    int32_t activePedestrians() const;
    /// The cars and pedestrians it keeps around `center`: the counts scaled by the zone there.
    int32_t WantedCars(const Vec3& center) const;
    int32_t WantedPedestrians(const Vec3& center) const;

  private:
    /// What the camera sees, worked out once per pass.
    struct View {
        Vec3 eye{0, 0, 0};
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        bool valid = false;
        bool Contains(const Vec3& p) const {
            return valid && p.x - eye.x <= halfWidth && eye.x - p.x <= halfWidth &&
                   p.z - eye.z <= halfHeight && eye.z - p.z <= halfHeight;
        }
    };
    /// A pooled object and its mover, looked up once.
    struct Agent {
        GameObject* object = nullptr;
        AiDriving* car = nullptr;
        StreetPedestrian* walker = nullptr;
    };

    View CurrentView() const;
    const TrafficZone* ZoneAt(const Vec3& center) const;
    /// Switches each live pooled car and pedestrian to or from going without a body.
    void UpdateDetail();
    void RefreshAgents();
    /// Notes where the pooled cars and pedestrians going without a body stand (for ClearOfSimplified).
    void NoteSimplifiedPlaces();
    /// No pooled car or pedestrian going without a body stood within `clearRadius` of `point` when the places
    /// were last noted.
    bool ClearOfSimplified(const Vec3& point) const;
    bool Center(Vec3& center) const;
    bool Removable(const Agent& agent, const Vec3& center, const View& view) const;
    /// Nodes in the spawning ring around `center` that the camera does not see, in node order.
    std::vector<LaneNode*> Candidates(const std::vector<LaneNode*>& nodes, const Vec3& center,
                                      const View& view) const;
    /// Takes a random free node out of `candidates`; null when none is free.
    LaneNode* TakeSpawnPoint(std::vector<LaneNode*>& candidates);
    void PlaceCar(GameObject& car, LaneNode& node);
    void PlacePedestrian(GameObject& pedestrian, LaneNode& node);

    float timer_ = 0.0f;
    size_t detailPhase_ = 0;              ///< which share of `agents_` the next step looks at
    std::vector<Agent> agents_;           ///< the pools' cars then pedestrians, as last looked up
    std::vector<Vec3> simplifiedPlaces_;  ///< where those going without a body stood at this pass
};

}  // namespace citydrive
