#pragma once
#include <nlohmann/json.hpp>

namespace citydrive {

class Engine;

/// The end-of-run snapshot of `play --dump`, one JSON object:
///
///   scene        name of the active scene
///   texts        every active UI text in draw order: {"id", "name", "text"} ("" id for objects made in code)
///   objects      ids of the active objects that have one, in scene order
///   hub          {"drivingCarType", "inMission", "missionTypeSelected"}, or null without a hub
///   timeScale    the engine's time scale
///   save         the stored save record as `save show --json` prints it, or null
///   log          every log line: {"level", "text", "frame"}
///
/// Everything in it comes from the engine and the preference store, so two runs with the same seed and
/// script give the same snapshot.
nlohmann::ordered_json TakeSessionSnapshot(Engine& engine);

}  // namespace citydrive
