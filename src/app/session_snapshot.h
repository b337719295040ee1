#pragma once
#include <nlohmann/json.hpp>

namespace citydrive {

class Engine;

/// The snapshot of `play --dump` (at the end) and of a script's dump steps (at that moment), one JSON object:
///
///   scene        name of the active scene
///   texts        every active UI text in draw order: {"id", "name", "text", "color"} ("" id for objects made
///                in code; "color" is the base colour [r, g, b, a], 0..1, that rich-text tags colour over)
///   objects      ids of the active objects that have one, in scene order
///   hub          {"drivingCarType", "inMission", "missionTypeSelected"}, or null without a hub
///   timeScale    the engine's time scale
///   save         the stored save record as `save show --json` prints it, or null
///   log          every log line: {"level", "text", "frame"}
///   frame        frames run; time, gameTime: real and scaled seconds since the start
///   audioPaused  the global audio pause (the wasted screen sets it)
///   transforms   every object with an id, active or not, by id: {"position": [x, y, z] in world units,
///                "heading": degrees about the vertical axis in (-180, 180], as a scene's rotation y,
///                "active": it and its ancestors are active}
///   buttons      every button in scene order: {"id", "name", "shown" (active and enabled), "interactable"}
///   sounds       sounds started, oldest first (the latest 4096 at most): {"cue" (the sound cue, such as
///                "timerbeep", or null for a sound no cue plays), "clip", "source" (the playing object's
///                name), "time", "gameTime", "frame"}
///
/// Everything in it comes from the engine and the preference store, so two runs with the same seed and
/// script give the same snapshot.
nlohmann::ordered_json TakeSessionSnapshot(Engine& engine);

}  // namespace citydrive
