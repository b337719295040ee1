#pragma once
// What every part of the autopilot works with during one frame: the run, its hands (controls), its eyes on
// the UI and the streets, the navigator, the transcript and the money watch. Built once per run; the street
// graph and the controls found are read again whenever a scene loads.
#include <string>
#include <string_view>
#include <vector>

#include "app/autopilot/autopilot_controls.h"
#include "app/autopilot/money_watch.h"
#include "app/autopilot/navigator.h"
#include "app/autopilot/obstacle_map.h"
#include "app/autopilot/street_graph.h"
#include "app/autopilot/transcript.h"
#include "app/autopilot/ui_finder.h"

namespace citydrive {

class AllMissionsManager;
class Engine;
class GameObject;
class GameRunner;
class Scene;
class TrafficController;
class VehicleEntering;

class AutopilotContext {
  public:
    AutopilotContext(GameRunner& runner, Transcript& transcript);

    GameRunner& runner;
    Engine& engine;
    AutopilotControls controls;
    Transcript& transcript;
    UiFinder ui;
    StreetGraph streets;
    ObstacleMap drivingObstacles;  ///< buildings grown by a vehicle's half width and a margin
    ObstacleMap walkingObstacles;  ///< buildings grown by a walker's
    Navigator navigator;
    MoneyWatch money;
    /// Game time of this frame, seconds (0 while the game stands still).
    float dt = 0.0f;

    /// Seconds of the run so far (engine frames of 1/60 s).
    double now() const;
    /// One transcript line now.
    void Say(std::string_view event, std::string_view detail = {});
    /// Something went wrong that the run must answer for: a transcript line and a problem on record.
    void Problem(const std::string& what);
    const std::vector<std::string>& problems() const { return problems_; }

    // What the player is, read from the game each time.
    /// The scene's mission hub, or null.
    static AllMissionsManager* Hub();
    /// The scene's traffic controller, or null.
    static TrafficController* Traffic();
    /// The vehicle the player drives, or null on foot.
    static GameObject* Vehicle();
    /// The walking character (shown or put away), or null.
    static GameObject* Character();
    /// The character's get-in/out sequence, or null.
    static VehicleEntering* Entering();
    /// The object that is the player now: the vehicle driven or the character.
    GameObject* Player() const;
    /// The vehicle type key the player drives ("none" on foot), as the hub knows it.
    static std::string DrivingType();
    /// How fast `object`'s body moves over the ground, m/s; 0 without a body.
    static float GroundSpeed(const GameObject& object);

    /// Reads the streets and the buildings of `scene`.
    void ReadMap(Scene& scene);

    /// Lets the navigator take the player to `to` this frame; true once there.
    bool GoTo(const Destination& to);
    /// Holds the player still this frame (brake, or no walking).
    void Hold();

  private:
    std::vector<std::string> problems_;
};

}  // namespace citydrive
